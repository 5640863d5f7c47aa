#pragma once
// A hiding place behind or inside a prop (a wardrobe, a barrel, a haystack). Hiding swaps the
// player for the prop's camera: the player object is hidden where it stands, and shown there
// again on leaving, with the same facing. Only the player counts in the prop's volume: coming in
// offers the hide button, going out withdraws both buttons. Nothing is stored.

#include "engine/Component.h"

namespace gk {

class HideObjectTrigger : public Component {
public:
    Ref<SceneObject> player;     // the player object
    Ref<SceneObject> GetButton;  // the hide button, bound to get
    Ref<SceneObject> ExitButton; // the leave button, bound to exit
    Ref<SceneObject> cam;        // the camera inside the hiding place

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void get();
    void exit();

    static void describe(Fields<HideObjectTrigger>& f);
};

} // namespace gk
