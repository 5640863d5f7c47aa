#include "progress/AnimTrigger.h"

#include "engine/Animation.h"
#include "engine/Collider.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"

namespace gk {

void AnimTrigger::start() {
    played = store().getInt("played") == 1;
    if (played) engine().loadScene("Menu");
}

void AnimTrigger::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Player") return;
    ClipPlayer* door = Obj->getComponent<ClipPlayer>();
    if (!door) throw MissingReference("Obj (no clip player)");
    door->play("DoorOpen");
    Player->setActive(false);
    Fight->setActive(true);
    Fade->setActive(true);
    played = true;
    store().setInt("played", 1);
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
    f.shared("played", &AnimTrigger::played);
}

} // namespace gk

GK_COMPONENT(AnimTrigger)
