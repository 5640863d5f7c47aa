#pragma once
// Keyframed clips of local position, rotation, scale and active flag, for the object and its
// named children, and the clip player that plays them by name. Clips are scene data:
//   {"name": "DoorOpen", "length": 1.5, "tracks": [
//       {"path": "Hinge", "property": "rotation", "keys": [[0, 0, 0, 0], [1.5, 0, -100, 0]]}]}

#include "engine/Component.h"
#include "engine/Convert.h"
#include "engine/Fields.h"
#include "engine/Math.h"

#include <string>
#include <vector>

namespace gk {

struct Keyframe {
    float time = 0.0f;   // seconds from the clip's start
    vec3 value{0.0f};    // position (metres), rotation (Euler degrees), scale; active: x != 0
};

struct AnimationTrack {
    enum Property { Position, Rotation, Scale, Active };
    std::string path;             // "" for the player's own object, else names below it: "Door/Hinge"
    Property property = Position;
    std::vector<Keyframe> keys;   // in time order

    vec3 sample(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;          // seconds; default 1
    bool loop = false;            // default false
    std::vector<AnimationTrack> tracks;
};

template <> struct Convert<AnimationClip> {
    static const char* kind() { return "animation clip"; }
    static std::string from(const Value& v, AnimationClip& out, const Resolver& r);
    static Value to(const AnimationClip& c) { return Value::of(c.name); }
};

class ClipPlayer : public Component {
public:
    std::vector<AnimationClip> clips;   // the clips this player knows
    std::string playOnStart;            // clip to start when the scene starts; default none

    // Starts `name` from its beginning; an unknown name is logged and ignored.
    void play(const std::string& name);
    void stop() { current_ = -1; }
    // Whether `name` (or any clip, when empty) is playing.
    bool isPlaying(const std::string& name = "") const;
    const std::string& currentClip() const;

    void start() override;
    void update() override;
    static void describe(Fields<ClipPlayer>& f);

private:
    void apply(const AnimationClip& clip, float t);
    int current_ = -1;
    float time_ = 0.0f;
};

} // namespace gk
