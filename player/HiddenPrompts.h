#pragma once
// A hidden player (in a hiding place, caught, carried off to the jail) can use no prompt of the
// world but the way out of its hiding place, so none is shown. No volume reports a hidden body:
// the prompts shown as it hid would stay on screen and work, and a door's GO IN pressed from a
// wardrobe would carry it into the house. Each frame, after every other step, while the player
// is hidden, the prompts it names are hidden, and so are the shown children of its groups, all
// but those it keeps (the leave buttons). Shown again, the player brings them back as it came by
// them: the volumes it stands in report it anew.

#include "engine/Component.h"

#include <vector>

namespace gk {

class HiddenPrompts : public Component {
public:
    Ref<SceneObject> player;               // the player object
    std::vector<Ref<SceneObject>> prompts; // prompts hidden while the player is
    std::vector<Ref<SceneObject>> groups;  // objects whose children are all prompts
    std::vector<Ref<SceneObject>> keep;    // children of groups left alone: the leave buttons

    void lateUpdate() override;

    static void describe(Fields<HiddenPrompts>& f);

private:
    bool kept(const SceneObject& o) const;
};

} // namespace gk
