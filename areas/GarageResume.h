#pragma once
// What a continued game shows of the endgame. The garage restores only the count and the
// repaired car; this puts the rest back from the store at scene start: once the scare has played
// (the jail is behind the player) the wheels lie out with their hint, less the wheels taken. A
// repaired car leaves none.
//
// Which wheels were taken is its own record ("wheels_taken", a bit for each wheel of `lying`):
// while the wheels show, a wheel that is hidden has been taken. A save from before the record
// (or a count beyond it) hides further wheels in order until as many are hidden as were counted.

#include "engine/Component.h"

#include <vector>

namespace gk {

class GarageResume : public Component {
public:
    Ref<SceneObject> wheels;             // the group of wheels lying in the world
    Ref<SceneObject> WheelsHint;         // the hint shown while wheels are to be gathered
    std::vector<Ref<SceneObject>> lying; // the wheels lying in the world, in the order hidden

    void start() override;
    void update() override;

    static void describe(Fields<GarageResume>& f);

private:
    long long taken_ = 0; // the bits of "wheels_taken" as last read or written
};

} // namespace gk
