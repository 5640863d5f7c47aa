/*
 * Keeps the player's preferences in the settings store and passes them on to the renderer, the
 * audio, the look bindings and the on-screen controls. awake applies the stored values once and
 * fills in the panel; from then on the slider and toggle handlers write their fact first and apply
 * it after. That order matters because applyLayout and showLabels take no argument and read the
 * store again.
 */
#include "progress/PlayerSettings.h"

#include "engine/Audio.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/RenderView.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "state/Facts.h"

#include <algorithm>
#include <cmath>

namespace gk {

namespace {

// The mirror image of a control about the screen's vertical centre line.
void mirror(RectTransform& r) { r.mirrorX(); }

std::string onOff(const char* what, bool on) { return std::string(what) + (on ? ": ON" : ": OFF"); }

} // namespace

void PlayerSettings::awake() {
    engine().renderSettings().brightness = fact::brightness.read(store());
    // A muted music switch keeps the game silent; otherwise the player's level holds.
    if (fact::volume.has(store()) && fact::music.in(store()) != "no")
        engine().audio().setVolume(fact::volume.read(store()));
    showSlider(lookXSlider, fact::lookX.read(store()));
    showSlider(lookYSlider, fact::lookY.read(store()));
    showSlider(brightnessSlider, fact::brightness.read(store()));
    // Filled from the audio engine and not from the store, so this has to follow setVolume above.
    // With the music off or no level stored, the slider shows the level actually in force.
    showSlider(volumeSlider, engine().audio().volume());
    showLabels();
    applyLayout();
    // Run although nothing has been changed, so that the listeners take up the stored look
    // settings at scene start.
    applyLook();
}

void PlayerSettings::SetLookX(float speed) {
    fact::lookX.write(store(), speed);
    applyLook();
}

void PlayerSettings::SetLookY(float speed) {
    fact::lookY.write(store(), speed);
    applyLook();
}

void PlayerSettings::SetBrightness(float value) {
    fact::brightness.write(store(), value);
    // Reads the fact back instead of using the argument, so the renderer gets the same value here
    // as it does from awake.
    engine().renderSettings().brightness = fact::brightness.read(store());
}

void PlayerSettings::SetMasterVolume(float volume) {
    fact::volume.write(store(), volume);
    engine().audio().setVolume(volume);
}

void PlayerSettings::ToggleInvertLook() {
    // The store holds the only copy of the switch, so the flip reads it and writes the opposite;
    // the label and the listeners follow once the new value is in place.
    fact::invertLook.set(store(), !fact::invertLook.on(store()));
    showLabels();
    applyLook();
}

void PlayerSettings::ToggleLeftHanded() {
    fact::leftHanded.set(store(), !fact::leftHanded.on(store()));
    showLabels();
    applyLayout();
}

void PlayerSettings::ToggleCaptions() {
    fact::captions.set(store(), !fact::captions.on(store()));
    showLabels();
}

void PlayerSettings::applyLook() {
    for (const Binding& b : onLookChanged) b.invoke();
}

// mirrorX flips a control from wherever it stands, so a second flip would undo the first.
// mirroredNow_ records which side the controls are on: with the layout stored as on, the first
// call flips them and sets it to true, and a repeated call returns early.
void PlayerSettings::applyLayout() {
    bool wanted = fact::leftHanded.on(store());
    if (wanted == mirroredNow_) return;
    mirroredNow_ = wanted;
    // Empty references and objects without a RectTransform are skipped.
    for (Ref<SceneObject>& control : mirrored)
        if (auto* r = control ? control->getComponent<RectTransform>() : nullptr) mirror(*r);
}

void PlayerSettings::showLabels() {
    if (invertLabel) invertLabel->text = onOff("INVERT LOOK", fact::invertLook.on(store()));
    if (leftHandedLabel) leftHandedLabel->text = onOff("LEFT-HANDED", fact::leftHanded.on(store()));
    if (captionsLabel) captionsLabel->text = onOff("CAPTIONS", fact::captions.on(store()));
}

// Sets what the slider shows without running its bindings: nothing has changed.
void PlayerSettings::showSlider(Ref<Slider>& slider, float value) {
    // Limits only what is shown: a stored 3 on a slider that ends at 2 shows 2, and the store
    // keeps 3. std::clamp needs minValue to be no greater than maxValue.
    if (slider) slider->value = std::clamp(value, slider->minValue, slider->maxValue);
}

void PlayerSettings::describe(Fields<PlayerSettings>& f) {
    f.value("onLookChanged", &PlayerSettings::onLookChanged);
    f.refs("mirrored", &PlayerSettings::mirrored);
    f.ref("lookXSlider", &PlayerSettings::lookXSlider);
    f.ref("lookYSlider", &PlayerSettings::lookYSlider);
    f.ref("brightnessSlider", &PlayerSettings::brightnessSlider);
    f.ref("volumeSlider", &PlayerSettings::volumeSlider);
    f.ref("invertLabel", &PlayerSettings::invertLabel);
    f.ref("leftHandedLabel", &PlayerSettings::leftHandedLabel);
    f.ref("captionsLabel", &PlayerSettings::captionsLabel);
    f.handler("SetLookX", &PlayerSettings::SetLookX);
    f.handler("SetLookY", &PlayerSettings::SetLookY);
    f.handler("SetBrightness", &PlayerSettings::SetBrightness);
    f.handler("SetMasterVolume", &PlayerSettings::SetMasterVolume);
    f.handler("ToggleInvertLook", &PlayerSettings::ToggleInvertLook);
    f.handler("ToggleLeftHanded", &PlayerSettings::ToggleLeftHanded);
    f.handler("ToggleCaptions", &PlayerSettings::ToggleCaptions);
}

} // namespace gk

GK_COMPONENT(PlayerSettings)
