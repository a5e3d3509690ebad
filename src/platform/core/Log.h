#pragma once

#include <cstdint>
#include <filesystem>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug is the game's own chatter (what its developer prints while playing); Info is what the
// program tells whoever runs it. Message is the older name of Debug: a plain Log() line.
enum class LogLevel { Debug, Info, Warning, Error, Message = Debug };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// The log. Every LogCapture gets each line exactly as given (UTF-8, leading and trailing blanks).
// stderr and the log file get one line per event with the time, the level and the source:
// stderr from Info up unless told otherwise, the file everything. Any thread may log.
void Log(std::string_view text, std::source_location where = std::source_location::current());  // debug
void LogInfo(std::string_view text, std::source_location where = std::source_location::current());
void LogWarning(std::string_view text, std::source_location where = std::source_location::current());
void LogError(std::string_view text, std::source_location where = std::source_location::current());
void LogAt(LogLevel level, std::string_view text, std::source_location where = std::source_location::current());
// For lines relayed from elsewhere (the cloud library's own log): `source` names where they came from.
void LogFrom(LogLevel level, std::string_view source, std::string_view text);

class Logger {
public:
    static constexpr std::uintmax_t kFileLimit = 1024 * 1024;
    static constexpr int kFilesKept = 3;

    static void SetEcho(bool toStderr);
    // The lowest level stderr shows (Info by default; Debug for --verbose).
    static void SetStderrLevel(LogLevel level);
    // Appends to this file from now on; an empty path closes it. A line that would take the file
    // past `limit` bytes first moves it to "<file>.1" (and .1 to .2, ...), keeping `kept` old ones.
    static void SetFile(const std::filesystem::path& path, std::uintmax_t limit = kFileLimit, int kept = kFilesKept);
    // "2024-01-01 10:00:00.000 warning Stats.cpp:42: text": what stderr and the file get.
    static std::string FormatLine(std::string_view time, LogLevel level, std::string_view source, std::string_view text);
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
    friend void LogFrom(LogLevel, std::string_view, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace engine
