#pragma once
// A night village as the engine would describe it: ground, a road, about sixty houses of a few
// boxes each, fences, trees, street lamps, the moon, fog and the play UI.

#include "engine/RenderView.h"

namespace gk::bench {

struct VillageStats {
    int houses = 0;
    int fencePosts = 0;
    int lamps = 0;
};

RenderView villageView(VillageStats* stats = nullptr);

} // namespace gk::bench
