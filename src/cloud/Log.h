#pragma once

#include <functional>
#include <string_view>

namespace cloud {

enum class LogLevel { Info, Warning, Error };

// The cloud's own log: lines go to stderr until a host (the game's embedded services, a test)
// routes them elsewhere. The library stays free of the game engine, so the server needs none.
// Any thread may log; the sink is called under a lock, one line at a time.
using LogSink = std::function<void(LogLevel level, std::string_view line)>;

void SetLogSink(LogSink sink);  // an empty sink restores stderr
void Log(LogLevel level, std::string_view line);

}  // namespace cloud
