#pragma once
// The help board: opening it pauses (or, when it has already paused, resumes), shows the board
// and its eight lights and hides the on-screen controls; closing it undoes the showing and
// leaves the time scale alone, which is Resumeehelp's job.

#include "engine/Component.h"

#include <vector>

namespace gk {

class HelpPanel : public Component {
public:
    std::vector<Ref<SceneObject>> lights;    // shown while the board is open; entries 0 to 7 are used
    Ref<SceneObject> InfoBoard{"InfoBoard"}; // the help board
    Ref<SceneObject> Control1{"Control1"};   // the on-screen controls the board hides
    Ref<SceneObject> Control2{"Control2"};
    Ref<SceneObject> Control3{"Control3"};
    Ref<SceneObject> Control4{"Control4"};
    Ref<SceneObject> Control5{"Control5"};
    Ref<SceneObject> Control6{"Control6"};
    bool paused = false; // the board paused the game; set by code, default false

    void Boardon();
    void Boardoff();
    // Resumes a pause of the board's own; nothing otherwise.
    void Resumeehelp();

    static void describe(Fields<HelpPanel>& f);

private:
    void showControls(bool shown);
    // Fewer than eight entries end the handler at the first one missing.
    void showLights(bool shown);
};

} // namespace gk
