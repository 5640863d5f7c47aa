#pragma once
// The in-game pause button: at scene start it adds TogglePause to the clicks of the button on
// its own object, so the scene needs no binding for it. Escape or P on a desktop click it.

#include "engine/Component.h"

namespace gk {

class PauseButton : public Component {
public:
    void start() override;
    // Pauses a running game, resumes a paused one, as the pause panel's Resume does.
    void TogglePause();

    static void describe(Fields<PauseButton>& f);
};

} // namespace gk
