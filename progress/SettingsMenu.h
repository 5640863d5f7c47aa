#pragma once
// The settings panel: its pause toggle and resume, which act only on a pause of its own, the
// graphics quality and the volume slider's report.

#include "engine/Component.h"

namespace gk {

class SettingsMenu : public Component {
public:
    bool paused = false; // this panel paused the game; set by code, default false

    // Resumes a pause of its own; otherwise pauses, whoever else has paused the game.
    void Pausee();
    // Resumes a pause of its own; nothing otherwise.
    void Resumee();
    // The slider's value goes to the log only; the master volume has its own relay.
    void SetVolume(float volume);
    void SetQuality(int level);

    static void describe(Fields<SettingsMenu>& f);

private:
    void resume();
};

} // namespace gk
