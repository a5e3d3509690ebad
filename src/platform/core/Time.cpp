/*
 * Keeps no clock of its own: each call asks whatever Engine::Current() returns at that moment.
 * GameTime narrows to float, whose steps get coarser as the clock grows; GameTimeExact keeps the
 * full double.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace engine {

float Time::DeltaTime() { return Engine::Current().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Current().UnscaledDeltaTime(); }
float Time::GameTime() { return static_cast<float>(Engine::Current().GameTime()); }
double Time::GameTimeExact() { return Engine::Current().GameTime(); }
float Time::UnscaledTime() { return static_cast<float>(Engine::Current().UnscaledTime()); }
float Time::TimeScale() { return Engine::Current().TimeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
std::int64_t Time::FrameCount() { return Engine::Current().FrameCount(); }

}  // namespace engine
