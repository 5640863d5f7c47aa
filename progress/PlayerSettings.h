#pragma once
// The player's own settings, beside the game's progress in the store: look speed per axis and an
// inverted vertical look (the look field takes them up when told: `onLookChanged`), a left-handed layout (the controls in
// `mirrored` swap sides), brightness (the renderer's), the master volume and captions. Read back
// when the game scene starts and written as the settings panel's controls change them. The keys
// and their ranges are in docs/progress.md.

#include "engine/Component.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace gk {

class PlayerSettings : public Component {
public:
    std::vector<Binding> onLookChanged;     // run when the look settings change (the look field reads them)
    std::vector<Ref<SceneObject>> mirrored; // controls that swap sides in the left-handed layout
    Ref<Slider> lookXSlider{"lookXSlider"}; // optional: shows the stored values when opened
    Ref<Slider> lookYSlider{"lookYSlider"};
    Ref<Slider> brightnessSlider{"brightnessSlider"};
    Ref<Slider> volumeSlider{"volumeSlider"};
    Ref<Text> invertLabel{"invertLabel"}; // optional: "INVERT LOOK: ON" / "OFF"
    Ref<Text> leftHandedLabel{"leftHandedLabel"};
    Ref<Text> captionsLabel{"captionsLabel"};

    void awake() override;

    // Sliders: look speeds 0.25..3 (1 is the game's own), brightness 0.5..2, volume 0..1.
    void SetLookX(float speed);
    void SetLookY(float speed);
    void SetBrightness(float brightness);
    void SetMasterVolume(float volume);
    void ToggleInvertLook();
    void ToggleLeftHanded();
    void ToggleCaptions();

    static void describe(Fields<PlayerSettings>& f);

private:
    void applyLook();
    void applyLayout();
    void showLabels();
    static void showSlider(Ref<Slider>& slider, float value);

    bool mirroredNow_ = false; // the controls stand on the left-handed sides
};

} // namespace gk
