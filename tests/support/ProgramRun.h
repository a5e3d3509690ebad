#pragma once

#include <map>
#include <string>

namespace testsupport {

// How a run of a program ended: its exit status (-1 when it did not exit normally), and what it
// wrote to standard output and standard error, kept apart.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
    std::string All() const { return out + err; }
};

// Runs `program args` through the shell, with `environment` ("NAME=value ...") set for it.
// The program's stdin is empty, as in CI.
ProgramRun RunProgram(const std::string& program, const std::string& args, const std::string& environment = "");

// The lines "key<TAB>type<TAB>value" of --dump-save, as key -> value.
std::map<std::string, std::string> ParseDump(const std::string& text);

}  // namespace testsupport
