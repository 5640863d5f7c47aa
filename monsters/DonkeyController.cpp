/*
 * Shows or hides the donkey objects and the offer panel from shared flags in `fact`, read once at
 * scene start. The handlers only set those flags, so most of their effect shows at a later
 * start().
 */
#include "monsters/DonkeyController.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "state/Facts.h"

namespace gk {

void DonkeyController::start() {
    // Only one of the two is shown; the other keeps what the scene gave it.
    if (fact::donkeyInPen) donkeyAdd->setActive(true);
    else donkeyRemove->setActive(true);
    // The panel is only switched off here; with both flags true it keeps the state the scene gave
    // it.
    if (!(fact::donkeyOffer && fact::donkeyInPen)) donkeyPanell->setActive(false);
}

void DonkeyController::update() {
    // Works one way: a flag that turns true again waits for the next start().
    if (!fact::donkeyInPen && donkeyAdd->activeSelf()) donkeyAdd->setActive(false);
}

void DonkeyController::later() { fact::donkeyOffer = false; }

void DonkeyController::removeDonkey() {
    fact::donkeyInPen = true;
    fact::donkeyReward = false;
}

void DonkeyController::describe(Fields<DonkeyController>& f) {
    f.ref("donkeyPanell", &DonkeyController::donkeyPanell);
    f.ref("donkeyRemove", &DonkeyController::donkeyRemove);
    f.ref("donkeyAdd", &DonkeyController::donkeyAdd);
    f.handler("later", &DonkeyController::later);
    f.handler("removeDonkey", &DonkeyController::removeDonkey);
}

} // namespace gk

GK_COMPONENT(DonkeyController)
