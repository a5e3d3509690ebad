#pragma once

#include <map>
#include <ostream>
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

// One key of a save dump: the type the store keeps it as ("float", "int" or "string") and its
// text. Comparing two compares both, so a float that was stored as an int fails the test.
struct SavedValue {
    std::string type;
    std::string text;
    bool operator==(const SavedValue&) const = default;
    // The number of a float key; NaN for any other type, so no comparison with it holds.
    float AsFloat() const;
};
SavedValue Float(const std::string& text);  // as the dump writes it: "96", "0.1"
SavedValue Int(int value);
SavedValue String(const std::string& text);
void PrintTo(const SavedValue& value, std::ostream* os);

// The lines "key<TAB>type<TAB>value" of --dump-save, as key -> typed value.
std::map<std::string, SavedValue> ParseDump(const std::string& text);

}  // namespace testsupport
