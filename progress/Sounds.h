#pragma once
// The music switch. Its icons show the stored "Music" choice ("yes" or "no") when it is
// created, and a tap on its own object flips the choice, stores it and sets the global volume
// to 1 or 0. A choice never made, or any other stored text, leaves the icons as the scene placed
// them and counts as off on the next tap.

#include "engine/Component.h"

namespace gk {

class Sounds : public Component {
public:
    Ref<SceneObject> Sound{"Sound"};         // the music-on icon
    Ref<SceneObject> SoundMute{"SoundMute"}; // the music-off icon

    void awake() override;
    // A tap on the object: its collider in the world, or its image on screen.
    void onTap() override;
    bool handlesPointer() const override { return true; }
    void onPointerClick(const PointerEvent&) override { onTap(); }

    static void describe(Fields<Sounds>& f);
};

} // namespace gk
