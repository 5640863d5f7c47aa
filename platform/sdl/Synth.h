#pragma once
// The game's sounds, made by code at start-up so nothing ships as a recording: mono samples in
// -1..1 at a given rate, each as long as standardClipLength() says. Deterministic: the same name
// and rate give the same samples.

#include <string>
#include <vector>

namespace gk {

// The names synthesise() knows, in a fixed order.
const std::vector<std::string>& synthClipNames();

// Empty when `name` is unknown. "music", "heartbeat", "wind" and "house" loop without a click at
// the seam. Every clip peaks at -1 dBFS.
std::vector<float> synthesise(const std::string& name, int sampleRate);

} // namespace gk
