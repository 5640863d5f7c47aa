#pragma once
// Keyframed clips of local position, rotation, scale and active flag, for the object and its
// named children, and the clip player that plays them by name. Clips are scene data:
//   {"name": "DoorOpen", "length": 1.5, "tracks": [
//       {"path": "Hinge", "property": "rotation", "keys": [[0, 0, 0, 0], [1.5, 0, -100, 0]]}]}

#include "engine/Component.h"
#include "engine/Convert.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Transform.h"

#include <string>
#include <vector>

namespace gk {

struct Keyframe {
    float time = 0.0f; // seconds from the clip's start
    vec3 value{0.0f};  // position (metres), rotation (Euler degrees), scale; active: x != 0
};

struct AnimationTrack {
    enum Property { Position, Rotation, Scale, Active };
    std::string path; // "" for the player's own object, else names below it: "Door/Hinge"
    Property property = Position;
    std::vector<Keyframe> keys; // in time order

    vec3 sample(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f; // seconds; default 1
    bool loop = false;   // default false
    std::vector<AnimationTrack> tracks;
};

// The object a track animates: `root` itself for an empty path, else the named descendants
// ("Door/Hinge"); null when a name along the path is missing.
Transform* trackTarget(Transform& root, const std::string& path);
// Puts one sampled value on `target`: a position, Euler rotation, scale or active flag.
void applyTrack(Transform& target, AnimationTrack::Property property, const vec3& value);
// Puts every track of `clip` at time `t` (seconds) on `root` and its children.
void applyClip(Transform& root, const AnimationClip& clip, float t);

template <> struct Convert<AnimationClip> {
    static const char* kind() { return "animation clip"; }
    static std::string from(const Value& v, AnimationClip& out, const Resolver& r);
    static Value to(const AnimationClip& c) { return Value::of(c.name); }
};

class ClipPlayer : public Component {
public:
    std::vector<AnimationClip> clips; // the clips this player knows
    std::string playOnStart;          // clip to start when the scene starts; default none

    // Starts `name` from its beginning, unless it is the current clip already: playing, or
    // ended and holding its last pose. So a clip asked for every frame plays once (a looping
    // one keeps looping). An unknown name is logged and ignored.
    void play(const std::string& name);
    // Starts `name` from its beginning even when it is the current clip.
    void restart(const std::string& name);
    void stop() {
        current_ = -1;
        ended_ = false;
    }
    // Whether `name` (or any clip, when empty) is playing; an ended clip is not.
    bool isPlaying(const std::string& name = "") const;
    // The clip playing or ended last; "" after stop() or before any play.
    const std::string& currentClip() const;

    void start() override;
    void update() override;
    static void describe(Fields<ClipPlayer>& f);

private:
    int current_ = -1;   // index into clips, or -1
    bool ended_ = false; // the current clip ran to its end and holds its last pose
    float time_ = 0.0f;  // seconds into the current clip
};

} // namespace gk
