/*
 * Blends an image's colour between two neighbouring entries of colors, i and i + 1. While
 * colorstep is below every, update applies the blend and advances the step; otherwise it spends
 * that frame resetting the step and moving i on, leaving the image as it was.
 */
#include "progress/ColorSmooth.h"

#include "engine/EngineApi.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace gk {

namespace {

constexpr float kStep = 0.015f; // per 1/60 s

} // namespace

// start writes by index, so the five entries must exist before it runs.
void ColorSmooth::awake() { colors.assign(5, vec4(0.0f)); }

void ColorSmooth::start() {
    colors[0] = vec4(1, 0, 0, 1); // red
    colors[1] = vec4(1, 1, 0, 1); // yellow
    colors[2] = vec4(0, 0, 0, 0); // clear
    colors[3] = vec4(0, 1, 0, 1); // green
    colors[4] = vec4(0, 1, 1, 1); // cyan
}

void ColorSmooth::update() {
    SceneObject* panel = scene().find("MyPanel");
    Image* image = panel ? panel->getComponent<Image>() : nullptr;
    if (!image) {
        if (!warned_) log().warning(object().path() + ": ColorSmooth: no object \"MyPanel\" with an image");
        warned_ = true;
        return;
    }
    if (colorstep < every) {
        // Without the clamp, a colorstep above 1 would carry the blend past the target colour.
        lerpedColor = glm::mix(colors[static_cast<size_t>(i)], colors[static_cast<size_t>(i) + 1],
                               std::clamp(colorstep, 0.0f, 1.0f));
        image->color = lerpedColor;
        colorstep += kStep * tunedFrames(time().unscaledDeltaTime);
        return;
    }
    colorstep = 0.0f;
    // With five colours i runs from 0 to 3 and then returns to 0, so i + 1 stays within the list.
    i = i >= static_cast<int>(colors.size()) - 2 ? 0 : i + 1;
}

void ColorSmooth::describe(Fields<ColorSmooth>& f) {
    f.findsByName("MyPanel");
    f.value("every", &ColorSmooth::every);
    f.value("colorstep", &ColorSmooth::colorstep);
    f.value("colors", &ColorSmooth::colors);
    f.value("i", &ColorSmooth::i);
    f.value("lerpedColor", &ColorSmooth::lerpedColor);
}

} // namespace gk

GK_COMPONENT(ColorSmooth)
