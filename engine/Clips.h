#pragma once
// The sounds a game makes by code: each clip's name, how long it lasts and how its samples are
// made. The game registers its list once (`registerClips`, at static initialisation); the silent
// backend times its voices by the lengths, and a real backend renders every clip when its device
// opens, so a window and a headless run time sounds alike.

#include <string>
#include <vector>

namespace gk {

struct ClipRecipe {
    const char* name = ""; // the name sources and components play it by
    float seconds = 0.0f;  // how long it lasts (a looping clip: one turn of the loop)
    // Mono samples in -1..1, `rate` a second and `seconds` long; deterministic.
    std::vector<float> (*make)(int rate, float seconds) = nullptr;
};

// Registers the game's clips, replacing any list before. Returns true, for a static's initialiser.
bool registerClips(std::vector<ClipRecipe> clips);
// The registered clips, in the order registered; empty when the game registered none.
const std::vector<ClipRecipe>& registeredClips();
// Seconds `clip` lasts; 0 for a name no recipe has.
float standardClipLength(const std::string& clip);

} // namespace gk
