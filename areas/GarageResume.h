#pragma once
// What a continued game shows of the endgame. The garage restores only the count and the
// repaired car; this puts the rest back from the store at scene start: once the scare has played
// (the jail is behind the player) the wheels lie out with their hint, less one wheel for each
// one taken, in order, so as many lie about as are still missing. A repaired car leaves none.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"

#include <vector>

namespace gk {

class GarageResume : public Component {
public:
    Ref<SceneObject> wheels;              // the group of wheels lying in the world
    Ref<SceneObject> WheelsHint;          // the hint shown while wheels are to be gathered
    std::vector<Ref<SceneObject>> lying;  // the wheels lying in the world, in the order hidden

    void start() override;

    static void describe(Fields<GarageResume>& f);
};

} // namespace gk
