#pragma once
// Sound output through SDL_mixer's device. The clips (synthClipNames()) are synthesised when the
// device opens and mixed by the game's own Mixer: placed voices pan and fall off with distance
// from the listener, and the sum never reaches full scale.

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
