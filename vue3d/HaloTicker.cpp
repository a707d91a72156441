/*
 * Counts display frames and, on every ninth, advances the angle, wrapping 360 to 1.
 */
#include "vue3d/HaloTicker.h"

namespace HaloTicker {

std::optional<int> Frame(int& tag, float& tagFloat)
{
    tagFloat += 1;
    if (tagFloat <= FramesParPas - 1)
        return std::nullopt;
    tagFloat = 0;
    tag += 1;
    if (tag > 360)
        tag = 1;
    return tag;
}

} // namespace HaloTicker
