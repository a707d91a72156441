#pragma once

// The turning of a helicoidal jet's halo: one degree every ninth frame of the display, so a full turn
// takes 3240 frames (54 s at 60 frames per second). The counts live on the halo's scene node (Tag:
// the angle in whole degrees, 1 to 360; TagFloat: frames since the last step).

#include <optional>

namespace HaloTicker {

constexpr int FramesParPas = 9;

// One frame: the new angle when this frame turns the halo, else nothing.
std::optional<int> Frame(int& tag, float& tagFloat);

} // namespace HaloTicker
