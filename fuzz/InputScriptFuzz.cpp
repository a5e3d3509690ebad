// The parser of --input files, fed arbitrary bytes: it must answer every input with actions or
// errors, never crash, and keep what it promises of the actions it accepts.
#include "platform/input/InputScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::InputScriptParse parsed = engine::ParseInputScript(text);
    double last = 0.0;
    for (const engine::InputAction& a : parsed.actions) {
        // In time order, every number within the caps the program's frame count relies on.
        if (a.at < last || !(a.at <= engine::kMaxInputSeconds) || !(a.seconds >= 0.0 && a.seconds <= engine::kMaxInputSeconds))
            std::abort();
        if (!std::isfinite(a.from.x) || !std::isfinite(a.from.y) || !std::isfinite(a.to.x) || !std::isfinite(a.to.y)) std::abort();
        if (a.line < 1) std::abort();
        last = a.at;
    }
    return 0;
}
