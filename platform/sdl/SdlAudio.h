#pragma once
// Sound output on SDL_mixer. The clips ("footstep", "door", "scream", "music", "explosion",
// "shake", "button", "heartbeat") are synthesised when the device opens; each voice is one mixer
// channel. Sounds have no position in the engine's interface, so the listener is kept but does
// not pan or attenuate.

#include "engine/AudioBackend.h"

#include <functional>
#include <memory>
#include <string>

namespace gk {

using AudioLog = std::function<void(const std::string& message)>;

// Opens the default audio device. Returns nullptr and one line in `warning` when no device can
// be opened: the game then runs silent. `log` receives warnings while playing (an unknown clip,
// once per name); by default they go to stderr. SDL_mixer is process-wide: one backend at a time.
std::unique_ptr<AudioBackend> openSdlAudio(std::string& warning, AudioLog log = {});

} // namespace gk
