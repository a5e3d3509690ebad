#pragma once

// The wardrobe's debug line, written exactly so: the code logs this constant and the tests wait on it.
namespace wardrobe::DebugLines {

inline constexpr char kLateStart[] = "wrum";  // a second after the wardrobe opened, before its lists fill again

}  // namespace wardrobe::DebugLines
