#pragma once
// Pauses the game with the pause panel shown when the app goes to the background (the window
// loses focus or is minimised, a call comes in on a phone), by clicking the pause button as
// the player would. Coming back changes nothing: the game stays paused until the player
// resumes. A game already paused, or a pause button not on screen (a panel or the help board is
// open, a cut scene plays), is left alone.

#include "engine/Component.h"
#include "engine/ui/Button.h"

namespace gk {

class FocusPause : public Component {
public:
    Ref<Button> pauseButton{"pauseButton"}; // the in-game pause button that shows the panel

    void onApplicationPause(bool paused) override;

    static void describe(Fields<FocusPause>& f);
};

} // namespace gk
