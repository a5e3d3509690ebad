#pragma once

#include "platform/storage/SaveStore.h"

#include <filesystem>
#include <ostream>

namespace engine {

// The save history and the export file from the command line, run on the open save under the
// save folder's lock. Each returns the program's exit status (0 done, 1 refused), with what it
// did on `out` and why it refused on `err`; a refusal changes nothing.
class SaveCommands {
public:
    // "N<TAB>time<TAB>kind<TAB>level L<TAB>coins C", newest first.
    static int List(const SaveStore& store, std::ostream& out, std::ostream& err);
    static int Restore(SaveStore& store, long number, std::ostream& out, std::ostream& err);
    static int Export(const SaveStore& store, const std::filesystem::path& file, std::ostream& out, std::ostream& err);
    static int Import(SaveStore& store, const std::filesystem::path& file, std::ostream& out, std::ostream& err);
};

}  // namespace engine
