#pragma once
// An animation controller: named boolean and trigger parameters, and layers of states that each
// play a clip, moved between by transitions on those parameters or on a state's end. Scene data,
// beside the clips it plays (docs/scene-format.md, "Animation controllers"):
//
//   {"type": "AnimationController",
//    "clips": [{"name": "Swing", "length": 1, "tracks": [...]}],
//    "parameters": [{"name": "Creak", "kind": "trigger"}, {"name": "isOpen", "kind": "bool"}],
//    "layers": [{"name": "Base", "defaultState": "Rest",
//      "states": [{"name": "Rest"}, {"name": "Swing", "clip": "Swing", "speed": 1}],
//      "transitions": [{"from": "Rest", "to": "Swing", "when": [{"parameter": "Creak"}], "fade": 0.2},
//                      {"from": "Swing", "to": "Rest", "onEnd": true}]}]}
//
// The controller runs in lateUpdate, so a parameter set in any update of the frame is seen in
// the same frame. A trigger stays set until a transition consumes it. A parameter or state name
// the controller does not define does nothing and is logged once per name.

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Convert.h"
#include "engine/Fields.h"

#include <set>
#include <string>
#include <vector>

namespace gk {

struct AnimatorParameter {
    enum Kind { Bool, Trigger };
    std::string name;   // what setBool / setTrigger and conditions use
    Kind kind = Bool;   // "bool" or "trigger"; default bool
    bool value = false; // a bool's starting value; a trigger always starts clear
};

struct AnimatorCondition {
    std::string parameter; // a parameter of the controller
    bool value = true;     // for a bool: the value it must have; default true. Unused for triggers
};

struct AnimatorState {
    std::string name;   // unique in its layer
    std::string clip;   // a clip of the controller; "" for a state that holds the pose
    float speed = 1.0f; // clip time per second of game time; default 1
    int loop = -1;      // 1 loops, 0 plays once and holds the last pose; default: the clip's own
};

struct AnimatorTransition {
    std::string from;                    // a state of the layer, or "any" for every state but `to`
    std::string to;                      // a state of the layer
    std::vector<AnimatorCondition> when; // all must hold; default none
    bool onEnd = false;                  // also wait until the state's normalised time reaches 1; default false
    float fade = 0.0f;                   // cross-fade from the current pose, seconds; default 0 (a cut)
};

struct AnimatorLayer {
    std::string name;         // for messages
    std::string defaultState; // entered at start; default the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions; // checked in order; "any" ones first
};

template <> struct Convert<AnimatorParameter> {
    static const char* kind() { return "animation parameter"; }
    static std::string from(const Value& v, AnimatorParameter& out, const Resolver& r);
    static Value to(const AnimatorParameter& p) { return Value::of(p.name); }
};
template <> struct Convert<AnimatorCondition> {
    static const char* kind() { return "transition condition"; }
    static std::string from(const Value& v, AnimatorCondition& out, const Resolver& r);
    static Value to(const AnimatorCondition& c) { return Value::of(c.parameter); }
};
template <> struct Convert<AnimatorState> {
    static const char* kind() { return "animation state"; }
    static std::string from(const Value& v, AnimatorState& out, const Resolver& r);
    static Value to(const AnimatorState& s) { return Value::of(s.name); }
};
template <> struct Convert<AnimatorTransition> {
    static const char* kind() { return "animation transition"; }
    static std::string from(const Value& v, AnimatorTransition& out, const Resolver& r);
    static Value to(const AnimatorTransition& t) { return Value::of(t.from + " -> " + t.to); }
};
template <> struct Convert<AnimatorLayer> {
    static const char* kind() { return "animation layer"; }
    static std::string from(const Value& v, AnimatorLayer& out, const Resolver& r);
    static Value to(const AnimatorLayer& l) { return Value::of(l.name); }
};

class AnimationController : public Component {
public:
    std::vector<AnimationClip> clips;          // the clips its states play
    std::vector<AnimatorParameter> parameters; // default none
    std::vector<AnimatorLayer> layers;         // applied in order: a later layer wins a property

    // Parameters. An unknown name, or a name of the other kind, does nothing (logged once).
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const;

    // Enters `state` on `layer` from its start at once, without a fade; an unknown one is logged
    // once. Entering the state already current restarts it.
    void play(const std::string& state, int layer = 0);
    // The current state on `layer` ("" for a layer that does not exist).
    const std::string& currentState(int layer = 0) const;
    // Time in the current state over its clip's length: 0 on entering, 1 at the clip's end;
    // it goes on past 1 (a looping state's whole part counts its loops). -1 for no such layer.
    float normalizedTime(int layer = 0) const;
    // Whether a cross-fade into the current state is still running on `layer`.
    bool inTransition(int layer = 0) const;

    void awake() override;
    void lateUpdate() override;
    static void describe(Fields<AnimationController>& f);

private:
    struct Held { // a pose at the moment a fade began
        std::string path;
        AnimationTrack::Property property;
        vec3 position{0.0f};
        quat rotation{1, 0, 0, 0};
    };
    struct Runtime {
        int state = -1;     // index into the layer's states
        float time = 0.0f;  // seconds of clip time since entering (speed applied)
        float fade = 0.0f;  // length of the running fade, seconds; 0 for none
        float faded = 0.0f; // seconds of the fade so far
        std::vector<Held> from;
    };

    void prepare();
    void enter(size_t layer, int state, float fade);
    bool transitionHolds(const AnimatorTransition& t, size_t layer) const;
    void consumeTriggers(const AnimatorTransition& t);
    void step(size_t layer, float dt);
    void pose(size_t layer);
    const AnimationClip* clipOf(const AnimatorState& s) const;
    float lengthOf(const AnimatorState& s) const;
    bool loops(const AnimatorState& s) const;
    int stateIndex(const AnimatorLayer& layer, const std::string& name) const;
    AnimatorParameter* parameter(const std::string& name, AnimatorParameter::Kind kind, const char* use);
    const AnimatorParameter* find(const std::string& name) const;
    void warnOnce(const std::string& what) const;

    std::vector<Runtime> runtime_;
    bool prepared_ = false;
    mutable std::set<std::string> warned_;
};

} // namespace gk
