/*
 * Drives a loading display with two sequences: one steps through the background images, the other
 * polls an asynchronous scene load once a frame and copies its progress to the bar and label. The
 * owning component starts the image sequence, so that one runs only if backGroundImageAndLoop is
 * set.
 */
#include "progress/LoadingScreen.h"

#include "engine/SceneObject.h"
#include <cmath>

namespace gk {

void LoadingScreen::setUpVignette(Component& owner) {
    Transform* child = owner.transform().find("VignetteEfect");
    Image* image = child ? child->object().getComponent<Image>() : nullptr;
    if (!image) throw MissingReference("vignetteEfect (child \"VignetteEfect\" with an image)");
    vignetteEfect = image->ref<Image>();
    vignetteEfect->color.a = vignetteEfectVolue;
}

void LoadingScreen::startBackgroundImages(Component& owner) {
    if (backGroundImageAndLoop) owner.startSequence(backgroundImageSequence());
}

Sequence LoadingScreen::backgroundImageSequence() {
    // A single pass that waits before each image: with three images and a LoopTime of 2 they
    // appear after 2, 4 and 6 seconds, and the third stays.
    for (size_t i = 0; i < backgroundImages.size(); ++i) {
        co_await wait(LoopTime);
        for (auto& image : backgroundImages) image->setActive(false);
        backgroundImages[i]->setActive(true);
    }
}

Sequence LoadingScreen::loadingSequence(EngineApi& engine, int buildIndex) {
    async = engine.loadSceneAsync(buildIndex);
    // Holds the new scene back until the loop below reads 0.9 and fills the bar.
    async->allowSceneActivation = false;
    for (;;) {
        if (async->isDone()) co_return;
        float p = async->progress();
        bar->transform().localScale = vec3(p, 0.9f, 1.0f);
        if (loadingText) loadingText->text = formatPercent(bar->transform().localScale.x * 100.0f) + "%";
        if (p == 0.9f) {
            bar->transform().localScale = vec3(1.0f, 0.9f, 1.0f);
            async->allowSceneActivation = true;
        }
        co_await nextFrame();
    }
}

std::string LoadingScreen::formatPercent(float value) {
    // 89.6 gives "90", while 0.4 rounds to 0 and gives an empty string.
    long n = std::lround(value);
    return n == 0 ? std::string() : std::to_string(n);
}

} // namespace gk
