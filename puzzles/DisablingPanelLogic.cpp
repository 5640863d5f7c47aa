/*
 * Runs a six-switch puzzle whose whole state is the integers ind1 to ind6. The button handlers
 * only flip an integer; update redraws indicators, wires, lamp and labels from them every frame.
 * OnStart swaps the game screen for the close-up camera, and Check ends the close-up, saving the
 * power cut when all six are zero. ControlPanelScript then picks the cut up from the store.
 */
#include "puzzles/DisablingPanelLogic.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "state/Facts.h"

#include <algorithm>
#include <stdexcept>

namespace gk {

namespace {

// Copies the three look values into the target's own renderer, so the swatch itself is never
// altered. A target without a renderer throws an error naming its path, which is easier to trace
// than a null access.
void giveLook(SceneObject& target, const MeshRenderer& look) {
    auto* renderer = target.getComponent<MeshRenderer>();
    if (!renderer) throw std::runtime_error(target.path() + " has no MeshRenderer to colour");
    renderer->color = look.color;
    renderer->emission = look.emission;
    renderer->texture = look.texture;
}

// The marks that tell the state apart without colour, when the indicator has them.
void showMarks(SceneObject& indicator, bool live) {
    // Children with other names are left alone, so an indicator without marks passes through
    // unchanged.
    for (Transform* child : indicator.transform().children()) {
        SceneObject& mark = child->object();
        if (mark.name == "On") mark.setActive(live);
        if (mark.name == "Off") mark.setActive(!live);
    }
}

} // namespace

// Points at the fields in switch order, so index i here belongs to switchLabels[i], and readers
// see the current values.
std::array<int*, 6> DisablingPanelLogic::values() { return {&ind1, &ind2, &ind3, &ind4, &ind5, &ind6}; }

void DisablingPanelLogic::update() {
    paint(ind1, ind_1, wire1);
    paint(ind2, ind_2, wire2);
    paint(ind3, ind_3, wire3);
    paint(ind4, ind_4, wire4);
    paint(ind5, ind_5, wire5);
    paint(ind6, ind_6, wire6);
    auto v = values();
    // Tests for non-zero, whereas colours and labels test for exactly 1: a value of 2 lights the
    // lamp but is drawn red and labelled "O".
    bool anyOn = std::any_of(v.begin(), v.end(), [](int* value) { return *value != 0; });
    lightEnabled->setActive(anyOn);
    lightDisabled->setActive(!anyOn);
    // The shorter length wins: four labels fill switches 1 to 4, an empty list is skipped, and
    // labels past the sixth are never touched.
    auto labels = std::min<size_t>(switchLabels.size(), v.size());
    for (size_t i = 0; i < labels; ++i) switchLabels[i]->text = *v[i] == 1 ? "I" : "O";
}

// A value other than 0 and 1 (set in the scene) is drawn red, and still keeps the lamp lit.
void DisablingPanelLogic::paint(int value, const Ref<SceneObject>& indicator, const Ref<SceneObject>& wire) {
    const MeshRenderer& look = value == 1 ? *green : *red;
    giveLook(*indicator, look);
    showMarks(*indicator, value == 1);
    giveLook(*wire, look);
}

// Any non-zero value goes to 0, so a switch set to 2 in the scene is off after one press and joins
// the 0 and 1 cycle from there.
void DisablingPanelLogic::toggle(int& value) {
    log().info("Clicked!");
    value = value == 0 ? 1 : 0;
}

void DisablingPanelLogic::changeValue1() { toggle(ind1); }
void DisablingPanelLogic::changeValue2() { toggle(ind2); }
void DisablingPanelLogic::changeValue3() { toggle(ind3); }
void DisablingPanelLogic::changeValue4() { toggle(ind4); }
void DisablingPanelLogic::changeValue5() { toggle(ind5); }
void DisablingPanelLogic::changeValue6() { toggle(ind6); }

void DisablingPanelLogic::OnStart() {
    pause->setActive(false);
    joy->setActive(false);
    touch->setActive(false);
    hint->setActive(false);
    inventary->setActive(false);
    DisablingCam->setActive(true);
    player->setActive(false);
}

// Undoes OnStart and also hides the panel. Each control is switched on outright, whatever its
// state was before the close-up.
void DisablingPanelLogic::returnAllUI() {
    pause->setActive(true);
    joy->setActive(true);
    touch->setActive(true);
    hint->setActive(true);
    inventary->setActive(true);
    DisablingCam->setActive(false);
    disablingPanel->setActive(false);
    player->setActive(true);
}

// From the defaults 0, 1, 1, 1, 0, 1, one press each on switches 2, 3, 4 and 6 gives six zeros and
// saves the cut. With any switch left on, nothing is saved, yet the close-up ends all the same and
// the positions stay as they are in memory.
void DisablingPanelLogic::Check() {
    auto v = values();
    if (std::all_of(v.begin(), v.end(), [](int* value) { return *value == 0; })) fact::powerCut.save(store());
    returnAllUI();
}

void DisablingPanelLogic::describe(Fields<DisablingPanelLogic>& f) {
    f.value("ind1", &DisablingPanelLogic::ind1);
    f.value("ind2", &DisablingPanelLogic::ind2);
    f.value("ind3", &DisablingPanelLogic::ind3);
    f.value("ind4", &DisablingPanelLogic::ind4);
    f.value("ind5", &DisablingPanelLogic::ind5);
    f.value("ind6", &DisablingPanelLogic::ind6);
    f.ref("green", &DisablingPanelLogic::green);
    f.ref("red", &DisablingPanelLogic::red);
    f.ref("ind_1", &DisablingPanelLogic::ind_1);
    f.ref("ind_2", &DisablingPanelLogic::ind_2);
    f.ref("ind_3", &DisablingPanelLogic::ind_3);
    f.ref("ind_4", &DisablingPanelLogic::ind_4);
    f.ref("ind_5", &DisablingPanelLogic::ind_5);
    f.ref("ind_6", &DisablingPanelLogic::ind_6);
    f.ref("wire1", &DisablingPanelLogic::wire1);
    f.ref("wire2", &DisablingPanelLogic::wire2);
    f.ref("wire3", &DisablingPanelLogic::wire3);
    f.ref("wire4", &DisablingPanelLogic::wire4);
    f.ref("wire5", &DisablingPanelLogic::wire5);
    f.ref("wire6", &DisablingPanelLogic::wire6);
    f.ref("lightDisabled", &DisablingPanelLogic::lightDisabled);
    f.ref("lightEnabled", &DisablingPanelLogic::lightEnabled);
    f.ref("pause", &DisablingPanelLogic::pause);
    f.ref("joy", &DisablingPanelLogic::joy);
    f.ref("touch", &DisablingPanelLogic::touch);
    f.ref("hint", &DisablingPanelLogic::hint);
    f.ref("inventary", &DisablingPanelLogic::inventary);
    f.ref("DisablingCam", &DisablingPanelLogic::DisablingCam);
    f.ref("player", &DisablingPanelLogic::player);
    f.ref("disablingPanel", &DisablingPanelLogic::disablingPanel);
    f.refs("switchLabels", &DisablingPanelLogic::switchLabels);
    f.handler("changeValue1", &DisablingPanelLogic::changeValue1);
    f.handler("changeValue2", &DisablingPanelLogic::changeValue2);
    f.handler("changeValue3", &DisablingPanelLogic::changeValue3);
    f.handler("changeValue4", &DisablingPanelLogic::changeValue4);
    f.handler("changeValue5", &DisablingPanelLogic::changeValue5);
    f.handler("changeValue6", &DisablingPanelLogic::changeValue6);
    f.handler("OnStart", &DisablingPanelLogic::OnStart);
    f.handler("returnAllUI", &DisablingPanelLogic::returnAllUI);
    f.handler("Check", &DisablingPanelLogic::Check);
}

} // namespace gk

GK_COMPONENT(DisablingPanelLogic)
