/*
 * Produces a readable dotted class name from runtime type information, falling back to the raw
 * name when demangling fails.
 */
#include "foundation/ProjectUtilities/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Project::Utilities {

std::string DottedTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the deleter must be free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    const std::string full = status == 0 && demangled ? demangled.get() : type.name();
    std::string dotted;
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            dotted += '.';
            // Skips the second colon, so "A::B" gives "A.B".
            ++i;
        } else {
            dotted += full[i];
        }
    }
    return dotted;
}

}  // namespace Project::Utilities
