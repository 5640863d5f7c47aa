/*
 * Trigger reports from the player show or hide the get button, and two handlers open and close the
 * note's panel.
 */
#include "puzzles/GetPass.h"

#include "engine/Collider.h"
#include "engine/Registry.h"

namespace gk {

void GetPass::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Player") return;
    buttonGet->setActive(true);
}

void GetPass::onTriggerExit(Collider& other) {
    if (other.object().tag != "Player") return;
    buttonGet->setActive(false);
}

void GetPass::getPass() {
    passPanel->setActive(true);
    // The button is hidden as the note opens; since only an entry report shows it, closing the
    // note leaves it hidden.
    buttonGet->setActive(false);
}

void GetPass::closePass() {
    passPanel->setActive(false);
}

void GetPass::describe(Fields<GetPass>& f) {
    f.ref("passPanel", &GetPass::passPanel);
    f.ref("buttonGet", &GetPass::buttonGet);
    f.handler("getPass", &GetPass::getPass);
    f.handler("closePass", &GetPass::closePass);
}

} // namespace gk

GK_COMPONENT(GetPass)
