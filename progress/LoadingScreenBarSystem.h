#pragma once
// The menu's loading screen: at scene start it sets up the vignette and runs the background
// images; it starts no load of its own.

#include "engine/Component.h"
#include "progress/LoadingScreen.h"

namespace gk {

class LoadingScreenBarSystem : public Component, public LoadingScreen {
public:
    void start() override;

    static void describe(Fields<LoadingScreenBarSystem>& f);
};

} // namespace gk
