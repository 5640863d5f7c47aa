/*
 * Carries the player from the desk to the note: the reports offer the get button, getPass opens
 * the panel and records the reading, and closePass puts it away.
 */
#include "puzzles/GetPass.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

void GetPass::awake() {
    fact::codeKnown = false;
    // Read before any press can save the fact, so it tells of an earlier reading and not of one
    // made since this load.
    readBefore_ = fact::codeNoteRead.in(store());
}

void GetPass::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Player") return;
    inside_ = true;
    buttonGet->setActive(true);
}

void GetPass::onTriggerExit(Collider& other) {
    if (other.object().tag != "Player") return;
    inside_ = false;
    buttonGet->setActive(false);
}

void GetPass::getPass() {
    passPanel->setActive(true);
    buttonGet->setActive(false);
    fact::codeKnown = true;
    fact::codeNoteRead.save(store());
    // Opening the note twice in a first load shows no notice either time, because readBefore_ is
    // not updated by the save above.
    if (resetNotice) resetNotice->setActive(readBefore_);
}

// A note put down can be picked up again without walking out and back in.
void GetPass::closePass() {
    passPanel->setActive(false);
    if (inside_) buttonGet->setActive(true);
}

void GetPass::describe(Fields<GetPass>& f) {
    f.ref("passPanel", &GetPass::passPanel);
    f.ref("buttonGet", &GetPass::buttonGet);
    f.ref("resetNotice", &GetPass::resetNotice);
    f.handler("getPass", &GetPass::getPass);
    f.handler("closePass", &GetPass::closePass);
}

} // namespace gk

GK_COMPONENT(GetPass)
