#pragma once
// The jail's deadline: 59 seconds of game time, shown as "Time left to escape: " and the whole
// seconds left, rounded up. When it runs out the player is lost: the die panel shows. The
// village puts it on the jail object itself and makes that object `gulag`, so the loss hides
// the jail and the countdown stops with it (a countdown left running would show the die panel
// again every frame, over a revival).

#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace gk {

class GulagController : public Component {
public:
    float timeLeft = 59.0f;    // seconds of game time left
    Ref<Text> timeLeftText;    // the countdown display
    Ref<SceneObject> DiePanel; // the die panel, shown on the loss
    Ref<SceneObject> gulag;    // the jail, hidden on the loss
    Ref<SceneObject> Player;   // the player object, hidden on the loss

    void update() override;

    void GameOver();

    static void describe(Fields<GulagController>& f);
};

} // namespace gk
