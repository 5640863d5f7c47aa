#pragma once
// The code note on the desk: a collider tagged "Player" entering the volume offers the get
// button, which opens the note; its close button hides it again and, while the player is still
// at the desk, offers it once more. Leaving hides the get button.
//
// The safe's code is drawn anew at every load of the scene, so a note read in an earlier load
// says so (`resetNotice`): the player knows the code they remember is gone. `GetPass.codeKnown` tells
// the hint line that the note was read since this load.

#include "engine/Component.h"

namespace gk {

class GetPass : public Component {
public:
    Ref<SceneObject> passPanel;   // the note's panel, opened by the get button
    Ref<SceneObject> buttonGet;   // the get button; its press is bound to getPass
    Ref<SceneObject> resetNotice; // a line on the note: "the lock was reset"; empty: none

    void awake() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void getPass();
    void closePass();

    static void describe(Fields<GetPass>& f);

private:
    bool readBefore_ = false; // the store said, at this load, that an earlier code was read
    bool inside_ = false;     // the player stands in the volume
};

} // namespace gk
