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

// Integers in hundredths, so a value reads back exactly as it was set.
float hundredths(const SettingsStore& store, const SavedNumber& setting, float fallback, float low, float high) {
    if (!setting.has(store)) return fallback;
    return std::clamp(static_cast<float>(setting.in(store)) / 100.0f, low, high);
}

long long toHundredths(float value) { return std::lround(value * 100.0f); }

// The mirror image of a control about the screen's vertical centre line.
void mirror(RectTransform& r) { r.mirrorX(); }

std::string onOff(const char* what, bool on) { return std::string(what) + (on ? ": ON" : ": OFF"); }

} // namespace

float PlayerSettings::lookX(const SettingsStore& store) { return hundredths(store, fact::lookX, 1.0f, 0.25f, 3.0f); }
float PlayerSettings::lookY(const SettingsStore& store) { return hundredths(store, fact::lookY, 1.0f, 0.25f, 3.0f); }
bool PlayerSettings::invertLook(const SettingsStore& store) { return fact::invertLook.in(store) == 1; }
bool PlayerSettings::leftHanded(const SettingsStore& store) { return fact::leftHanded.in(store) == 1; }
float PlayerSettings::brightness(const SettingsStore& store) {
    return hundredths(store, fact::brightness, 1.0f, 0.5f, 2.0f);
}
bool PlayerSettings::captions(const SettingsStore& store) { return fact::captions.in(store) == 1; }

void PlayerSettings::awake() {
    engine().renderSettings().brightness = brightness(store());
    // A muted music switch keeps the game silent; otherwise the player's level holds.
    if (fact::volume.has(store()) && fact::music.in(store()) != "no")
        engine().audio().setVolume(hundredths(store(), fact::volume, 1.0f, 0.0f, 1.0f));
    showSlider(lookXSlider, lookX(store()));
    showSlider(lookYSlider, lookY(store()));
    showSlider(brightnessSlider, brightness(store()));
    showSlider(volumeSlider, engine().audio().volume());
    showLabels();
    applyLayout();
    applyLook();
}

void PlayerSettings::SetLookX(float speed) {
    fact::lookX.save(store(), toHundredths(std::clamp(speed, 0.25f, 3.0f)));
    applyLook();
}

void PlayerSettings::SetLookY(float speed) {
    fact::lookY.save(store(), toHundredths(std::clamp(speed, 0.25f, 3.0f)));
    applyLook();
}

void PlayerSettings::SetBrightness(float value) {
    fact::brightness.save(store(), toHundredths(std::clamp(value, 0.5f, 2.0f)));
    engine().renderSettings().brightness = brightness(store());
}

void PlayerSettings::SetMasterVolume(float volume) {
    fact::volume.save(store(), toHundredths(std::clamp(volume, 0.0f, 1.0f)));
    engine().audio().setVolume(volume);
}

void PlayerSettings::ToggleInvertLook() {
    fact::invertLook.save(store(), invertLook(store()) ? 0 : 1);
    showLabels();
    applyLook();
}

void PlayerSettings::ToggleLeftHanded() {
    fact::leftHanded.save(store(), leftHanded(store()) ? 0 : 1);
    showLabels();
    applyLayout();
}

void PlayerSettings::ToggleCaptions() {
    fact::captions.save(store(), captions(store()) ? 0 : 1);
    showLabels();
}

void PlayerSettings::applyLook() {
    float y = lookY(store()) * (invertLook(store()) ? -1.0f : 1.0f);
    lookField->sensitivity = vec2(lookX(store()), y);
}

void PlayerSettings::applyLayout() {
    bool wanted = leftHanded(store());
    if (wanted == mirroredNow_) return;
    mirroredNow_ = wanted;
    for (Ref<SceneObject>& control : mirrored)
        if (auto* r = control ? control->getComponent<RectTransform>() : nullptr) mirror(*r);
}

void PlayerSettings::showLabels() {
    if (invertLabel) invertLabel->text = onOff("INVERT LOOK", invertLook(store()));
    if (leftHandedLabel) leftHandedLabel->text = onOff("LEFT-HANDED", leftHanded(store()));
    if (captionsLabel) captionsLabel->text = onOff("CAPTIONS", captions(store()));
}

// Sets what the slider shows without running its bindings: nothing has changed.
void PlayerSettings::showSlider(Ref<Slider>& slider, float value) {
    if (slider) slider->value = std::clamp(value, slider->minValue, slider->maxValue);
}

void PlayerSettings::describe(Fields<PlayerSettings>& f) {
    f.ref("lookField", &PlayerSettings::lookField);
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
