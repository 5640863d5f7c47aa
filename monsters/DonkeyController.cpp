#include "monsters/DonkeyController.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "services/AdsDemoScript.h"

namespace gk {

void DonkeyController::start() {
    // Only one of the two is shown; the other keeps what the scene gave it.
    if (donkey) donkeyAdd->setActive(true);
    else donkeyRemove->setActive(true);
    if (!(donkeyPanel && donkey)) donkeyPanell->setActive(false);
}

void DonkeyController::update() {
    if (!donkey && donkeyAdd->activeSelf()) donkeyAdd->setActive(false);
}

void DonkeyController::later() { donkeyPanel = false; }

void DonkeyController::removeDonkey() {
    donkey = true;
    AdsDemoScript::donkey = false;
}

void DonkeyController::describe(Fields<DonkeyController>& f) {
    f.shared("donkey", &DonkeyController::donkey);
    f.shared("donkeyPanel", &DonkeyController::donkeyPanel);
    f.ref("donkeyPanell", &DonkeyController::donkeyPanell);
    f.ref("donkeyRemove", &DonkeyController::donkeyRemove);
    f.ref("donkeyAdd", &DonkeyController::donkeyAdd);
    f.handler("later", &DonkeyController::later);
    f.handler("removeDonkey", &DonkeyController::removeDonkey);
}

} // namespace gk

GK_COMPONENT(DonkeyController)
