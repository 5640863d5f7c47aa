/*
 * Two trigger callbacks choose between a notice and the ending by reading fact::finalSceneLighter
 * afresh on each call. While it is false they only switch the notice; once it is true, staying in
 * the volume leads to showEnding and leaving changes nothing.
 */
#include "areas/FinalScene.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "state/Facts.h"

namespace gk {

void FinalScene::onTriggerStay(Collider&) {
    if (fact::finalSceneLighter) {
        // This repeats on each stay call while the flag is set. showEnding only sets fixed states,
        // so a repeat gives the same result.
        showEnding();
        return;
    }
    texxt->setActive(true);
}

void FinalScene::onTriggerExit(Collider&) {
    if (fact::finalSceneLighter) return;
    texxt->setActive(false);
}

void FinalScene::showEnding() {
    // The lists hold addresses because an initializer list of the Refs themselves would copy each
    // one.
    for (Ref<SceneObject>* shown : {&AnimCam, &Fadeer, &Explosive, &therendtext, &track, &buttons})
        (*shown)->setActive(true);
    for (Ref<SceneObject>* hidden : {&sett, &hints, &joy, &jump, &invent, &on, &off, &lighttext, &player})
        (*hidden)->setActive(false);
}

void FinalScene::describe(Fields<FinalScene>& f) {
    f.ref("AnimCam", &FinalScene::AnimCam);
    f.ref("Fadeer", &FinalScene::Fadeer);
    f.ref("Explosive", &FinalScene::Explosive);
    f.ref("texxt", &FinalScene::texxt);
    f.ref("therendtext", &FinalScene::therendtext);
    f.ref("buttons", &FinalScene::buttons);
    f.ref("sett", &FinalScene::sett);
    f.ref("hints", &FinalScene::hints);
    f.ref("joy", &FinalScene::joy);
    f.ref("jump", &FinalScene::jump);
    f.ref("invent", &FinalScene::invent);
    f.ref("on", &FinalScene::on);
    f.ref("off", &FinalScene::off);
    f.ref("lighttext", &FinalScene::lighttext);
    f.ref("player", &FinalScene::player);
    f.ref("track", &FinalScene::track);
}

} // namespace gk

GK_COMPONENT(FinalScene)
