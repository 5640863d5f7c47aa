#pragma once
// The torch buttons. At scene start it places the loadable resource "Player", the player's torch
// rig (never a second player body: it has neither the name nor the tag "Player"), and looks up
// the object named "lights" in it; the buttons then switch that light on and off. Without the
// resource the buttons do nothing.

#include "engine/Component.h"

namespace gk {

class LigherComtroller : public Component {
public:
    Ref<SceneObject> fonarik; // the lights object the buttons switch; found at scene start

    void start() override;

    void LightTurnOn();
    void LightTurnOff();

    static void describe(Fields<LigherComtroller>& f);
};

} // namespace gk
