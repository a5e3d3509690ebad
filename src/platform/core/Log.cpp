#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool echo = true;
    std::ofstream file;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState s;
    return s;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}

}  // namespace

void LogAt(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.echo) {
        std::cerr << Prefix(level) << text << '\n';
    }
    if (s.file.is_open()) {
        s.file << Prefix(level) << text << '\n';
        s.file.flush();
    }
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

void Log(std::string_view text) { LogAt(LogLevel::Message, text); }
void LogWarning(std::string_view text) { LogAt(LogLevel::Warning, text); }
void LogError(std::string_view text) { LogAt(LogLevel::Error, text); }

void Logger::SetEcho(bool toStderr) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().echo = toStderr;
}

void Logger::SetFile(const std::filesystem::path& path) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(State().mutex);
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(State().mutex);
    return lines_;
}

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
