#pragma once
// The game's registered clips (engine/Clips.h) rendered for the mixer: mono samples in -1..1 at a
// given rate, each as long as its recipe says, peaking at the mixer's ceiling. Deterministic: the
// same name and rate give the same samples.

#include "engine/Clips.h"

#include <string>
#include <vector>

namespace gk {

// The names synthesise() knows, in a fixed order.
const std::vector<std::string>& synthClipNames();

// Empty when `name` is unknown. "music", "heartbeat", "wind" and "house" loop without a click at
// the seam. Every clip peaks at -1 dBFS.
std::vector<float> synthesise(const std::string& name, int sampleRate);

} // namespace gk
