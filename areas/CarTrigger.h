#pragma once
// The volume at the car. Entering it tells the player what is missing, or offers the get-in
// button once the car is repaired and the key is held; `getinCar` drives out through the gate.
// The class-wide flags are set by the car key (key) and the garage (remonted).

#include "engine/Component.h"

namespace gk {

class CarTrigger : public Component {
public:
    Ref<SceneObject> textGetKey;    // notice: the key is missing
    Ref<SceneObject> textFixCar;    // notice: the car needs repair
    Ref<SceneObject> takeKeyButton; // the get-in button; its press is bound to getinCar
    Ref<SceneObject> player;        // the player object
    Ref<SceneObject> canvas;        // the controls overlay
    Ref<SceneObject> animCar;       // the driving-away animation object
    Ref<SceneObject> gorrakOutside; // the Gorrak figure outside the garage
    Ref<SceneObject> gate;          // the north gate, gone as the car drives out
    Ref<SceneObject> car;           // the standing car
    Ref<SceneObject> finalPanel;    // the win panel
    Ref<SceneObject> gorrakReal;    // the chasing Gorrak

    // Only on entering: becoming repaired or taking the key while inside shows nothing new.
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void getinCar();

    static void describe(Fields<CarTrigger>& f);
};

} // namespace gk
