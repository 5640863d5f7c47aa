#pragma once
// Sound without a device, for headless runs: the game's own clips and mixer, rendered on the
// game's frame time (each frame's update mixes that frame's length of sound) and written to a
// file as raw 16-bit little-endian stereo at 44.1 kHz, the format SDL's disk driver writes, so
// one tool reads both. A scripted walk thus records the same sound at any speed.

#include "engine/AudioBackend.h"

#include <memory>
#include <string>

namespace gk {

// Nullptr and one line in `error` when the file cannot be written.
std::unique_ptr<AudioBackend> openRecordedAudio(const std::string& path, std::string& error);

} // namespace gk
