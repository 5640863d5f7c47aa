#pragma once
// An ending volume gated by the class-wide `lighter`. Nothing in the game sets that flag, so the
// volume only shows its notice `texxt` while any collider stands in it and hides it on leaving;
// the village places it as the sign at the north gate. With the flag set it would play the
// ending view instead.

#include "engine/Component.h"

namespace gk {

class FinalScene : public Component {
public:
    Ref<SceneObject> AnimCam;                                            // ending camera
    Ref<SceneObject> Fadeer;                                             // fade overlay
    Ref<SceneObject> Explosive;                                          // the blast
    Ref<SceneObject> texxt;                                              // the notice shown while the flag is false
    Ref<SceneObject> therendtext;                                        // "the end" text
    Ref<SceneObject> buttons;                                            // the ending's buttons
    Ref<SceneObject> sett, hints, joy, jump, invent, on, off, lighttext; // overlay parts hidden at the end
    Ref<SceneObject> player;                                             // the player object, hidden at the end
    Ref<SceneObject> track;                                              // the ending's music

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(Fields<FinalScene>& f);

private:
    void showEnding();
};

} // namespace gk
