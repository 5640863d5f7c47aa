/*
 * Turns play into the capture view within one trigger callback, by switching objects on and off
 * and clearing a shared flag.
 */
#include "monsters/GorrakAttack.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "state/Facts.h"

namespace gk {

void GorrakAttack::onTriggerEnter(Collider& other) {
    if (other.object().name != "Player") return;
    MainGorrak1->setActive(false);
    MainGorrak2->setActive(false);
    GorrakAttacking->setActive(true);
    fact::revivalDue = false;
    Playerr->setActive(false);
    // Written before the panel is activated, so the title already holds these words when the panel
    // appears.
    if (DieTitle && !words.empty()) DieTitle->text = words;
    DiePanel->setActive(true);
}

void GorrakAttack::describe(Fields<GorrakAttack>& f) {
    f.ref("MainGorrak1", &GorrakAttack::MainGorrak1);
    f.ref("MainGorrak2", &GorrakAttack::MainGorrak2);
    f.ref("GorrakAttacking", &GorrakAttack::GorrakAttacking);
    f.ref("DiePanel", &GorrakAttack::DiePanel);
    f.ref("Playerr", &GorrakAttack::Playerr);
    f.ref("DieTitle", &GorrakAttack::DieTitle);
    f.value("words", &GorrakAttack::words);
}

} // namespace gk

GK_COMPONENT(GorrakAttack)
