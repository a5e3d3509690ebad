#pragma once

#include <gtest/gtest.h>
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

// One folder per running test as well: a parameterised test's "/" would otherwise nest it.
inline std::filesystem::path TestScratchDir(const std::string& prefix) {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test)
        if (c == '/') c = '_';
    return ScratchDir(prefix + "-" + test);
}

}  // namespace testsupport
