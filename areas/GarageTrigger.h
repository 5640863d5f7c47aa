#pragma once
// The garage volume and the controller of the endgame. The first time the player stands in it
// (once per saved game, through "garageScreamer") the Gorrak bursts out of the dark on the
// cut-scene camera; ten seconds later the player is in the jail. The jail calls `escaped`, after
// which the player is told to gather the car's four wheels; each take is counted, saved under
// "wheels_count" and mounted on the car, and four repair it ("CarFixed").

#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace gk {

class GarageTrigger : public Component {
public:
    Ref<SceneObject> Player;         // the player object; hidden during the scare and the jail
    Ref<SceneObject> canvas;         // the in-game controls overlay
    Ref<SceneObject> GorrakAnim;     // the Gorrak's garage figure; its controller has "GorrakAnimGarage"
    Ref<SceneObject> jailController; // the jail's root object: showing it starts the jail
    Ref<SceneObject> GorrakPanel;    // overlay shown during the scare
    Ref<SceneObject> AnimCam;        // the cut-scene camera; its controller has "GarageAnimScreamer"
    Ref<SceneObject> getWheelsPanel; // the task of gathering the wheels, shown for 10 s after the escape
    Ref<SceneObject> rateUs;         // rate prompt, hidden by `rate`
    Ref<SceneObject> WheelsHint;     // hint shown while wheels are to be gathered
    Ref<SceneObject> wheels;         // the group of wheels lying in the world
    Ref<Text> wheelsText;            // the count, then "/4"
    Ref<SceneObject> wheel1, wheel2, wheel3, wheel4; // the wheels mounted on the car, one by one
    int wheelscount = 0;                             // wheels taken so far; loaded at scene start, no upper bound
    Ref<SceneObject> wheelsIndicator;                // the wheel icon of the overlay
    Ref<SceneObject> takeableWheel1, takeableWheel2, takeableWheel3, takeableWheel4; // lying in the world
    Ref<SceneObject> takeableWheel1Butt, takeableWheel2Butt, takeableWheel3Butt, takeableWheel4Butt;

    void start() override;
    void update() override;
    void onTriggerStay(Collider& other) override;

    void escaped();
    void addWheel1();
    void addWheel2();
    void addWheel3();
    void addWheel4();
    void rate();

    static void describe(Fields<GarageTrigger>& f);

private:
    static constexpr double kScare = 10.0;  // game-clock seconds of the scare before the jail
    static constexpr double kNotice = 10.0; // game-clock seconds of the get-wheels notice

    Sequence ExecuteAfterTime(double seconds);
    Sequence CarSee(double seconds);
    void addWheel(Ref<SceneObject>& lying, Ref<SceneObject>& button);
};

} // namespace gk
