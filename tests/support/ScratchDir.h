#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

// A folder of this test process's own under the system's temporary folder, so that two test runs
// on one machine (two presets' ctest, two checkouts, a developer's run beside CI) never clear or
// read each other's files.
inline std::filesystem::path ScratchDir(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

}  // namespace testsupport
