/*
 * Offers the explosion and carries it out in two parts. The press runs explose, which swaps the
 * stones and the dynamite for the effect and saves both facts at once. RemoveEffect then waits and
 * clears up, so the saved result does not depend on the wait being finished.
 */
#include "puzzles/LighterTrigger.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

void LighterTrigger::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Player") return;
    if (fact::lighterHeld) buttonExplose->setActive(true);
    else getLighterText->setActive(true);
}

// Any collider leaving hides the prompt; the button is gone for good after the explosion.
void LighterTrigger::onTriggerExit(Collider&) {
    if (buttonExplose) buttonExplose->setActive(false);
    getLighterText->setActive(false);
}

void LighterTrigger::explose() {
    explosiveEffect->setActive(true);
    stones->setActive(false);
    fact::stones.save(store());
    placedDinamite->setActive(false);
    fact::exploded.save(store());
    // Removes the button itself, which is why onTriggerExit tests the reference before using it.
    scene().destroy(*buttonExplose);
    startSequence(RemoveEffect(4.0));
}

Sequence LighterTrigger::RemoveEffect(double delay) {
    co_await wait(delay);
    explosiveEffect->setActive(false);
    // Comes last, as this is the object the sequence was started from.
    object().setActive(false);
}

void LighterTrigger::describe(Fields<LighterTrigger>& f) {
    f.ref("buttonExplose", &LighterTrigger::buttonExplose);
    f.ref("getLighterText", &LighterTrigger::getLighterText);
    f.ref("stones", &LighterTrigger::stones);
    f.ref("placedDinamite", &LighterTrigger::placedDinamite);
    f.ref("explosiveEffect", &LighterTrigger::explosiveEffect);
    f.handler("explose", &LighterTrigger::explose);
}

} // namespace gk

GK_COMPONENT(LighterTrigger)
