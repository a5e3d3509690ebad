#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Message, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// The debug log. Lines are kept exactly as given (UTF-8, leading and trailing blanks) and go to
// stderr, to the log file when one is set, and to every live LogCapture. Any thread may log.
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
void LogAt(LogLevel level, std::string_view text);

class Logger {
public:
    static void SetEcho(bool toStderr);
    // Appends to this file from now on; an empty path closes it.
    static void SetFile(const std::filesystem::path& path);
};

// Collects every line logged while it lives, in order, for tests to compare exactly.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    void Clear();

private:
    friend void LogAt(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace engine
