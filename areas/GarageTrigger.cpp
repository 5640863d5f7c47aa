/*
 * Three entry points move the endgame on: the trigger starts the scare, the jail calls escaped,
 * and the wheel buttons call addWheel1 to addWheel4. The first two each set a scene state at once
 * and leave the next state to a timed sequence. The wheel count joins the rest: addWheel raises
 * and saves it, while update derives the text, the mounted wheels and the repaired car from it
 * every frame.
 */
#include "areas/GarageTrigger.h"

#include "engine/Analytics.h"
#include "engine/AnimationController.h"
#include "engine/Collider.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

#include <climits>
#include <string>

namespace gk {

namespace {

void playState(SceneObject& object, const std::string& state) {
    // An object without an AnimationController is passed over, and the rest of the scare goes on.
    if (auto* controller = object.getComponent<AnimationController>()) controller->play(state);
}

} // namespace

void GarageTrigger::start() { wheelscount = fact::wheelsSoFar(store()); }

void GarageTrigger::update() {
    if (wheelscount >= 1) wheelsIndicator->setActive(true);
    wheelsText->text = std::to_string(wheelscount) + "/4";
    // Either condition is enough, so a save marked as repaired stays repaired even with a lower
    // count. The block runs again every frame, which also hides the hint and the wheels if CarSee
    // has just shown them.
    if (wheelscount > 3 || fact::carFixed.in(store())) {
        WheelsHint->setActive(false);
        wheels->setActive(false);
        fact::carRepaired = true;
        fact::carFixed.save(store());
    }
    // The tests build on each other: a count of 3 mounts wheel1, wheel2 and wheel3, whichever of
    // the lying wheels were taken.
    if (wheelscount >= 1) wheel1->setActive(true);
    if (wheelscount >= 2) wheel2->setActive(true);
    if (wheelscount >= 3) wheel3->setActive(true);
    if (wheelscount >= 4) wheel4->setActive(true);
}

// The scare: the key is written before the next physics step reads it, so it starts once.
void GarageTrigger::onTriggerStay(Collider& other) {
    if (other.object().tag != "Player") return;
    if (fact::garageScare.in(store())) return;
    canvas->setActive(false);
    GorrakAnim->setActive(true);
    Player->setActive(false);
    AnimCam->setActive(true);
    GorrakPanel->setActive(true);
    playState(*AnimCam, "GarageAnimScreamer");
    playState(*GorrakAnim, "GorrakAnimGarage");
    fact::garageScare.save(store());
    // This call does not hold up the physics step; the ten seconds pass inside the sequence.
    startSequence(ExecuteAfterTime(kScare));
}

Sequence GarageTrigger::ExecuteAfterTime(double seconds) {
    co_await wait(seconds);
    // The controls and the player are already hidden; hiding them again overrides anything that
    // showed them during the wait.
    canvas->setActive(false);
    GorrakAnim->setActive(false);
    Player->setActive(false);
    AnimCam->setActive(false);
    GorrakPanel->setActive(false);
    // The jail comes on last, after the cut-scene camera and panel are off. The player is left
    // hidden here, and HelloFromGulag shows its own Player once the arrival animation is over.
    jailController->setActive(true);
}

// Clears the screen of both the scare and the jail so that only the notice is left. Controls and
// player stay off until CarSee brings them back.
void GarageTrigger::escaped() {
    canvas->setActive(false);
    GorrakAnim->setActive(false);
    Player->setActive(false);
    AnimCam->setActive(false);
    GorrakPanel->setActive(false);
    jailController->setActive(false);
    getWheelsPanel->setActive(true);
    WheelsHint->setActive(false);
    startSequence(CarSee(kNotice));
}

Sequence GarageTrigger::CarSee(double seconds) {
    co_await wait(seconds);
    canvas->setActive(true);
    // From here to the jail line the hides repeat those of escaped, so the final state does not
    // depend on what changed during the notice.
    GorrakAnim->setActive(false);
    Player->setActive(true);
    AnimCam->setActive(false);
    GorrakPanel->setActive(false);
    jailController->setActive(false);
    getWheelsPanel->setActive(false);
    WheelsHint->setActive(true);
    // GarageResume records takes only while its group of wheels is active, so the group has to be
    // showing before a wheel can be taken.
    wheels->setActive(true);
}

void GarageTrigger::addWheel1() { addWheel(takeableWheel1, takeableWheel1Butt); }
void GarageTrigger::addWheel2() { addWheel(takeableWheel2, takeableWheel2Butt); }
void GarageTrigger::addWheel3() { addWheel(takeableWheel3, takeableWheel3Butt); }
void GarageTrigger::addWheel4() { addWheel(takeableWheel4, takeableWheel4Butt); }

void GarageTrigger::addWheel(Ref<SceneObject>& lying, Ref<SceneObject>& button) {
    // The guard stops at INT_MAX because signed overflow is undefined behaviour.
    if (wheelscount < INT_MAX) ++wheelscount;
    lying->setActive(false);
    // Hiding the button keeps the same wheel from being counted twice, as the count itself does
    // not know which wheel was taken.
    button->setActive(false);
    fact::wheelsCount.save(store(), wheelscount);
}

void GarageTrigger::rate() {
    engine().openUrl(engine().setting("rateUrl"));
    rateUs->setActive(false);
    engine().analytics().logEvent("RateFromTrigger");
}

void GarageTrigger::describe(Fields<GarageTrigger>& f) {
    f.ref("Player", &GarageTrigger::Player);
    f.ref("canvas", &GarageTrigger::canvas);
    f.ref("GorrakAnim", &GarageTrigger::GorrakAnim);
    f.ref("jailController", &GarageTrigger::jailController);
    f.ref("GorrakPanel", &GarageTrigger::GorrakPanel);
    f.ref("AnimCam", &GarageTrigger::AnimCam);
    f.ref("getWheelsPanel", &GarageTrigger::getWheelsPanel);
    f.ref("rateUs", &GarageTrigger::rateUs);
    f.ref("WheelsHint", &GarageTrigger::WheelsHint);
    f.ref("wheels", &GarageTrigger::wheels);
    f.ref("wheelsText", &GarageTrigger::wheelsText);
    f.ref("wheel1", &GarageTrigger::wheel1);
    f.ref("wheel2", &GarageTrigger::wheel2);
    f.ref("wheel3", &GarageTrigger::wheel3);
    f.ref("wheel4", &GarageTrigger::wheel4);
    // A value set through this field lasts only until start, which replaces it with the stored
    // count.
    f.value("wheelscount", &GarageTrigger::wheelscount);
    f.ref("wheelsIndicator", &GarageTrigger::wheelsIndicator);
    f.ref("takeableWheel1", &GarageTrigger::takeableWheel1);
    f.ref("takeableWheel2", &GarageTrigger::takeableWheel2);
    f.ref("takeableWheel3", &GarageTrigger::takeableWheel3);
    f.ref("takeableWheel4", &GarageTrigger::takeableWheel4);
    f.ref("takeableWheel1Butt", &GarageTrigger::takeableWheel1Butt);
    f.ref("takeableWheel2Butt", &GarageTrigger::takeableWheel2Butt);
    f.ref("takeableWheel3Butt", &GarageTrigger::takeableWheel3Butt);
    f.ref("takeableWheel4Butt", &GarageTrigger::takeableWheel4Butt);
    // Handlers are registered without arguments, which is why each wheel has a method of its own
    // in front of addWheel.
    f.handler("escaped", &GarageTrigger::escaped);
    f.handler("addWheel1", &GarageTrigger::addWheel1);
    f.handler("addWheel2", &GarageTrigger::addWheel2);
    f.handler("addWheel3", &GarageTrigger::addWheel3);
    f.handler("addWheel4", &GarageTrigger::addWheel4);
    f.handler("rate", &GarageTrigger::rate);
}

} // namespace gk

GK_COMPONENT(GarageTrigger)
