#pragma once
// What the ground sounds like underfoot in a box of the level: the street's asphalt, a room's
// boards, a cellar's stone. The box is centred on the object, in its own axes (an object that is
// not scaled); where boxes overlap, the smallest one holding the feet wins, so a cellar inside
// the houses' floor zone sounds of stone. Footsteps on the player reads them:
//   {"type": "GroundSound", "clip": "footstep", "size": [8, 4, 112]}

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>
#include <vector>

namespace gk {

class GroundSound : public Component {
public:
    std::string clip = "footstep"; // the footstep clip of this ground; default "footstep" (asphalt)
    vec3 size{10.0f};              // the box's full extent along the object's axes, metres; default 10

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    bool contains(const vec3& world) const;
    float volume() const { return size.x * size.y * size.z; }

    // The clip of the smallest shown box holding `world`, or nullptr outside them all.
    static const std::string* at(const vec3& world);

    static void describe(Fields<GroundSound>& f);

private:
    static std::vector<GroundSound*>& shown();
};

} // namespace gk
