#pragma once
// The loading screen, one reusable piece: its eight fields and its three steps (set-up,
// background-image sequence, loading sequence). A component carries it by deriving from it and
// listing its fields with `describeLoadingScreen`.

#include "engine/EngineApi.h"
#include "engine/SceneFlow.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace gk {

class LoadingScreen {
public:
    Ref<SceneObject> bar{"bar"};                    // the progress bar: its x scale is the progress
    Ref<Text> loadingText{"loadingText"};           // optional percentage label
    bool backGroundImageAndLoop = false;            // run the background images at scene start
    float LoopTime = 0.0f;                          // seconds each background image waits
    std::vector<Ref<SceneObject>> backgroundImages; // shown one at a time, in list order
    float vignetteEfectVolue = 0.0f;                // opacity given to the vignette, 0..1
    std::shared_ptr<AsyncLoad> async;               // the background load, once started
    Ref<Image> vignetteEfect{"vignetteEfect"};      // the image of the child "VignetteEfect"

    // Steps 1 and 2 of the set-up: find the vignette and give it its opacity. Throws a
    // missing-reference error when the child or its image is not there.
    void setUpVignette(Component& owner);
    // Step 3: start the background images when asked to.
    void startBackgroundImages(Component& owner);
    Sequence backgroundImageSequence();
    Sequence loadingSequence(EngineApi& engine, int buildIndex);

    // The label's number: the nearest whole number, no leading zeros, nothing at all for zero.
    static std::string formatPercent(float value);

    template <class T> static void describeLoadingScreen(Fields<T>& f) {
        f.ref("bar", &T::bar);
        f.ref("loadingText", &T::loadingText);
        f.value("backGroundImageAndLoop", &T::backGroundImageAndLoop);
        f.value("LoopTime", &T::LoopTime);
        f.refs("backgroundImages", &T::backgroundImages);
        f.value("vignetteEfectVolue", &T::vignetteEfectVolue);
    }
};

} // namespace gk
