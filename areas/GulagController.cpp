/*
 * A countdown in frame time ends in GameOver, which is also registered as a handler, so a loss
 * called from the scene takes the same path as one by timeout.
 */
#include "areas/GulagController.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "state/Facts.h"

#include <cmath>
#include <string>

namespace gk {

// The text is written before the decrease: the last one seen before the loss reads 1.
void GulagController::update() {
    timeLeftText->text = "Time left to escape: " + std::to_string(static_cast<long long>(std::ceil(timeLeft)));
    timeLeft -= time().deltaTime;
    if (timeLeft < 0.0f) GameOver();
}

void GulagController::GameOver() {
    // Cleared before the die panel shows, so a revival marked as due earlier does not carry over
    // into this loss.
    fact::revivalDue = false;
    Player->setActive(false);
    gulag->setActive(false);
    DiePanel->setActive(true);
}

void GulagController::describe(Fields<GulagController>& f) {
    f.value("timeLeft", &GulagController::timeLeft);
    f.ref("timeLeftText", &GulagController::timeLeftText);
    f.ref("DiePanel", &GulagController::DiePanel);
    f.ref("gulag", &GulagController::gulag);
    f.ref("Player", &GulagController::Player);
    f.handler("GameOver", &GulagController::GameOver);
}

} // namespace gk

GK_COMPONENT(GulagController)
