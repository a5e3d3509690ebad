/*
 * Hands each line to the installed sink, or to stderr while none is set; one mutex covers both
 * logging and swapping, so a sink must not call back in here.
 */
#include "cloud/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace cloud {
namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

}  // namespace

void SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

void Log(LogLevel level, std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(level, line);
        return;
    }
    const std::string text(line);
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace cloud
