/*
 * Plays the intro's cut scene once and then moves on to the menu. The saved flag decides at start
 * whether to skip it; otherwise the player's entry sets off the scene and a timed sequence.
 */
#include "progress/AnimTrigger.h"

#include "engine/Animation.h"
#include "engine/Collider.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

void AnimTrigger::start() {
    fact::introPlayed = fact::introSaved.in(store());
    if (fact::introPlayed) engine().loadScene("Menu");
}

void AnimTrigger::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Player") return;
    ClipPlayer* door = Obj->getComponent<ClipPlayer>();
    // Checked before anything is hidden or saved, so a failure here leaves the intro unplayed.
    if (!door) throw MissingReference("Obj (no clip player)");
    door->play("DoorOpen");
    Player->setActive(false);
    Fight->setActive(true);
    Fade->setActive(true);
    fact::introPlayed = true;
    // Saved before the wait: quitting during the six seconds still counts as having played.
    fact::introSaved.save(store());
    startSequence(toMenu());
}

Sequence AnimTrigger::toMenu() {
    co_await wait(6.0);
    engine().loadScene("Menu");
}

void AnimTrigger::describe(Fields<AnimTrigger>& f) {
    f.ref("Obj", &AnimTrigger::Obj);
    f.ref("Fight", &AnimTrigger::Fight);
    f.ref("Player", &AnimTrigger::Player);
    f.ref("Fade", &AnimTrigger::Fade);
}

} // namespace gk

GK_COMPONENT(AnimTrigger)
