#pragma once
// Input script lines shared by the plays of World_1.
#include <ostream>

namespace e2e {

// Tap to start, then one drag from the start onto the first pay zone at
// (-3.2, 2), where the finger lifts at frame 185.
void WriteWalkOntoTheFirstZone(std::ostream& f);

}  // namespace e2e
