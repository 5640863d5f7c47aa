#pragma once
// A play button that shows a loading panel: the panel is hidden when the menu opens; the button
// itself shows it and then starts the game.

#include "engine/Component.h"

namespace gk {

class OnCanvasCreatedScript : public Component {
public:
    Ref<SceneObject> loadingScreen; // the loading panel

    void start() override;
    void StartGame();

    static void describe(Fields<OnCanvasCreatedScript>& f);
};

} // namespace gk
