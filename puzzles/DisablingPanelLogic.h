#pragma once
// The close-up of the electrical box: six switches, each with an indicator and a wire that show
// green while it is live and red otherwise, and a lamp lit while any switch is not off. With all
// six off, the check cuts the power. The switch positions are never stored: every load starts
// again from 0, 1, 1, 1, 0, 1 (or what the scene sets).
//
// So that the state reads without telling green from red, each indicator may hold children named
// "On" (a lit bar) and "Off" (a dark ring), and each switch button a label showing "I" or "O";
// the per-frame step shows the one that matches. The materials stay green and red.

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ui/Graphic.h"

#include <array>
#include <vector>

namespace gk {

class DisablingPanelLogic : public Component {
public:
    int ind1 = 0;            // switch 1: 1 on (live), 0 off; default 0
    int ind2 = 1;            // switch 2; default 1
    int ind3 = 1;            // switch 3; default 1
    int ind4 = 1;            // switch 4; default 1
    int ind5 = 0;            // switch 5; default 0
    int ind6 = 1;            // switch 6; default 1
    Ref<MeshRenderer> green; // the look of a live switch: a swatch renderer whose colour, glow and texture are copied
    Ref<MeshRenderer> red;   // the look of a switch that is off
    Ref<SceneObject> ind_1, ind_2, ind_3, ind_4, ind_5, ind_6; // the indicators, each with a MeshRenderer
    Ref<SceneObject> wire1, wire2, wire3, wire4, wire5, wire6; // the wires, each with a MeshRenderer
    Ref<SceneObject> lightDisabled;                            // the lamp shown dark
    Ref<SceneObject> lightEnabled;                             // the lamp shown lit
    Ref<SceneObject> pause;                                    // the game screen's pause button
    Ref<SceneObject> joy;                                      // the movement joystick
    Ref<SceneObject> touch;                                    // the look field
    Ref<SceneObject> hint;                                     // the game screen's hint button
    Ref<SceneObject> inventary;                                // the inventory bar
    Ref<SceneObject> DisablingCam;                             // the camera that shows the panel close up
    Ref<SceneObject> player;                                   // the player object
    Ref<SceneObject> disablingPanel;                           // this panel itself
    std::vector<Ref<Text>> switchLabels; // optional: the six buttons' labels, "I" live and "O" off

    void update() override;

    void changeValue1();
    void changeValue2();
    void changeValue3();
    void changeValue4();
    void changeValue5();
    void changeValue6();
    void OnStart();
    void returnAllUI();
    void Check();

    static void describe(Fields<DisablingPanelLogic>& f);

private:
    std::array<int*, 6> values();
    void paint(int value, const Ref<SceneObject>& indicator, const Ref<SceneObject>& wire);
    void toggle(int& value);
};

} // namespace gk
