/*
 * Runs a program through the shell, collecting its output and exit status, and turns a printed
 * save dump into typed values that tests can compare. Standard output comes through a pipe and
 * standard error through a temporary file, which is removed after reading. The dump parser works
 * on text alone, so it can take the output of such a run directly.
 */
#include "support/ProgramRun.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

ProgramRun RunProgram(const std::string& program, const std::string& args, const std::string& environment) {
    // mkstemp writes the final name over the X's, so this must be a writable array.
    char errPath[] = "/tmp/tp-stderr-XXXXXX";
    const int fd = ::mkstemp(errPath);
    ProgramRun r;
    if (fd < 0) return r;
    ::close(fd);
    // The game follows the machine's preferred language; a run starts from English unless the
    // test says otherwise, so a developer's own locale never changes what a test reads.
    const std::string cmd = "LANG=C.UTF-8 LANGUAGE= " + environment + " '" + program + "' " + args + " </dev/null 2>'" + errPath + "'";
    if (FILE* pipe = ::popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf{};
        std::size_t n = 0;
        while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
        // The pipe is read to its end first, so the program cannot block on a full one.
        const int s = ::pclose(pipe);
        r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    }
    std::ifstream e(errPath);
    r.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    std::remove(errPath);
    return r;
}

float SavedValue::AsFloat() const {
    // Text under the float type must be a number, as stof throws otherwise.
    if (type != "float") return std::numeric_limits<float>::quiet_NaN();
    return std::stof(text);
}

SavedValue Float(const std::string& text) { return {"float", text}; }
SavedValue Int(int value) { return {"int", std::to_string(value)}; }
SavedValue String(const std::string& text) { return {"string", text}; }
void PrintTo(const SavedValue& value, std::ostream* os) { *os << value.type << " \"" << value.text << '"'; }

std::map<std::string, SavedValue> ParseDump(const std::string& text) {
    std::map<std::string, SavedValue> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto a = line.find('\t');
        const auto b = a == std::string::npos ? a : line.find('\t', a + 1);
        // The first two tabs split the line, so a value may contain tabs. Lines with fewer are
        // skipped, and a repeated key keeps its last value.
        if (b != std::string::npos) values[line.substr(0, a)] = {line.substr(a + 1, b - a - 1), line.substr(b + 1)};
    }
    return values;
}

}  // namespace testsupport
