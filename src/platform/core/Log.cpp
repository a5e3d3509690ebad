/*
 * Turns each log event into one text line and hands it to stderr, an optional size-limited file
 * and the registered captures. Every logging function ends in LogFrom, which holds the mutex of
 * one shared LogState from formatting to delivery, so events from several threads reach each
 * output whole and in the same order. The settings and the captures' own lists are guarded by that
 * same mutex. It is not recursive, so code that runs while holding it must not log.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {
namespace fs = std::filesystem;
namespace {

struct LogState {
    std::mutex mutex;
    bool echo = true;
    LogLevel stderrLevel = LogLevel::Info;
    std::ofstream file;
    fs::path filePath;
    std::uintmax_t fileSize = 0;
    std::uintmax_t fileLimit = Logger::kFileLimit;
    int filesKept = Logger::kFilesKept;
    std::vector<LogCapture*> captures;
};

// Built on first use, so logging from another file's static initialiser finds it ready.
LogState& State() {
    static LogState s;
    return s;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "debug";
}

std::string Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // time_t carries whole seconds only, so the milliseconds come from the original time point.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&t, &local);
    char buf[40];
    // strftime returns the length without the terminator, 19 here, so the milliseconds are written
    // over that terminator.
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(buf + n, sizeof buf - n, ".%03d", static_cast<int>(ms));
    return buf;
}

std::string SourceOf(const std::source_location& where) {
    std::string_view file = where.file_name();
    if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    return std::string(file) + ":" + std::to_string(where.line());
}

// Needs the mutex held. With 3 files kept, ".3" is deleted, ".2" becomes ".3", ".1" becomes ".2"
// and the current file becomes ".1". Going from the highest number down keeps a rename from
// overwriting a file that has not moved yet. Errors are ignored because early on the numbered
// files do not exist.
void Rotate(LogState& s) {
    s.file.close();
    std::error_code ec;
    auto numbered = [&](int i) { return fs::path(s.filePath.string() + "." + std::to_string(i)); };
    fs::remove(numbered(s.filesKept), ec);
    for (int i = s.filesKept - 1; i >= 1; --i) fs::rename(numbered(i), numbered(i + 1), ec);
    if (s.filesKept > 0) fs::rename(s.filePath, numbered(1), ec);
    else fs::remove(s.filePath, ec);
    s.file.open(s.filePath, std::ios::trunc);
    s.fileSize = 0;
}

}  // namespace

std::string Logger::FormatLine(std::string_view time, LogLevel level, std::string_view source, std::string_view text) {
    std::string line;
    // The 16 covers the longest level name, the separators and the newline (12 in all); escaped
    // line breaks may still make the string grow.
    line.reserve(time.size() + source.size() + text.size() + 16);
    line.append(time).append(" ").append(LevelName(level)).append(" ").append(source).append(": ");
    // One event, one line: a text's own line breaks would let it pass for several events.
    for (char c : text) {
        if (c == '\n') line += "\\n";
        else if (c == '\r') line += "\\r";
        else line += c;
    }
    line += '\n';
    return line;
}

void LogFrom(LogLevel level, std::string_view source, std::string_view text) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    const bool toStderr = s.echo && level >= s.stderrLevel;
    if (toStderr || s.file.is_open()) {
        const std::string line = Logger::FormatLine(Now(), level, source, text);
        if (toStderr) std::cerr << line << std::flush;
        if (s.file.is_open()) {
            // An empty file is never rotated, so a line longer than the whole limit is still
            // written. With a limit of 100 and 90 bytes used, a 10-byte line fits and an 11-byte
            // line rotates first.
            if (s.fileSize > 0 && s.fileSize + line.size() > s.fileLimit) Rotate(s);
            s.file << line;
            s.file.flush();
            s.fileSize += line.size();
        }
    }
    // Captures take the raw text whatever the echo setting and stderr level.
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

void LogAt(LogLevel level, std::string_view text, std::source_location where) { LogFrom(level, SourceOf(where), text); }
void Log(std::string_view text, std::source_location where) { LogAt(LogLevel::Debug, text, where); }
void LogInfo(std::string_view text, std::source_location where) { LogAt(LogLevel::Info, text, where); }
void LogWarning(std::string_view text, std::source_location where) { LogAt(LogLevel::Warning, text, where); }
void LogError(std::string_view text, std::source_location where) { LogAt(LogLevel::Error, text, where); }

void Logger::SetEcho(bool toStderr) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().echo = toStderr;
}

void Logger::SetStderrLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().stderrLevel = level;
}

void Logger::SetFile(const fs::path& path, std::uintmax_t limit, int kept) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.filePath = path;
    s.fileLimit = limit;
    s.filesKept = std::max(0, kept);
    s.fileSize = 0;
    if (path.empty()) return;
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // A file that does not exist yet reports an error and counts as empty; otherwise the existing
    // bytes count towards the limit.
    s.fileSize = ec ? 0 : size;
    s.file.open(path, std::ios::app);
}

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().captures.push_back(this);
}

// Unregisters under the mutex, so LogFrom cannot append to a capture that is going away.
LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(State().mutex);
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(State().mutex);
    return lines_;
}

// Works on the copy from Lines, which does the locking; taking the mutex here as well would
// deadlock.
std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (const auto& l : Lines()) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : Lines())
        if (l.level == level) out.push_back(l.text);
    return out;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(State().mutex);
    lines_.clear();
}

}  // namespace engine
