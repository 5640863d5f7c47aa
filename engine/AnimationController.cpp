/*
 * Runs one state machine per layer and poses the object and its children from the result. The
 * readers check the scene data, then prepare, which runs once, gives each layer an entry in
 * runtime_ at the same index and enters its default state. Every lateUpdate takes the layers in
 * order: step takes at most one transition and moves the clock, then pose samples the state's clip
 * and blends it over the pose held by enter. All layers share the parameters, so a trigger
 * consumed by one layer is already clear for the layers after it.
 */
#include "engine/AnimationController.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace gk {

namespace {

bool isObject(const Value& v) { return v.type == Value::Object; }

std::string unknownKey(const Value& v, std::initializer_list<const char*> known) {
    std::string key = v.unknownKey(known);
    return key.empty() ? key : "unknown key \"" + key + "\"";
}

// Like the other readers here, returns an error text that is empty on success, and leaves `out` at
// its default when the key is absent.
std::string readText(const Value& v, const char* key, std::string& out, bool required) {
    const Value* m = v.find(key);
    if (!m) return required ? std::string("needs \"") + key + "\"" : std::string();
    if (m->type != Value::String) return std::string("\"") + key + "\" is a text";
    out = m->text;
    return {};
}

std::string readBool(const Value& v, const char* key, bool& out) {
    const Value* m = v.find(key);
    if (!m) return {};
    if (m->type != Value::Bool) return std::string("\"") + key + "\" is a truth value";
    out = m->boolean;
    return {};
}

std::string readNumber(const Value& v, const char* key, float& out) {
    const Value* m = v.find(key);
    if (!m) return {};
    if (m->type != Value::Number) return std::string("\"") + key + "\" is a number";
    out = static_cast<float>(m->number);
    return {};
}

template <class T> std::string readList(const Value& v, const char* key, std::vector<T>& out, const Resolver& r) {
    const Value* m = v.find(key);
    if (!m) return {};
    std::string err = Convert<std::vector<T>>::from(*m, out, r);
    return err.empty() ? err : std::string(key) + ": " + err;
}

// The first error of a chain of reads.
template <class... E> std::string first(E... errors) {
    // The reads are arguments, so all of them have run by now, in an order C++ leaves open: none
    // may depend on another. Their place in the list decides only which error is reported.
    std::string result;
    ((result.empty() ? void(result = errors) : void()), ...);
    return result;
}

} // namespace

std::string Convert<AnimatorParameter>::from(const Value& v, AnimatorParameter& out, const Resolver&) {
    if (!isObject(v)) return expected("a parameter object", v);
    AnimatorParameter p;
    std::string kind = "bool";
    std::string err = first(unknownKey(v, {"name", "kind", "value"}), readText(v, "name", p.name, true),
                            readText(v, "kind", kind, false), readBool(v, "value", p.value));
    if (!err.empty()) return "parameter: " + err;
    if (kind != "bool" && kind != "trigger") return "parameter " + p.name + ": kind is \"bool\" or \"trigger\"";
    p.kind = kind == "bool" ? AnimatorParameter::Bool : AnimatorParameter::Trigger;
    // A "value" given for a trigger is read but dropped.
    if (p.kind == AnimatorParameter::Trigger) p.value = false;
    out = std::move(p);
    return {};
}

std::string Convert<AnimatorCondition>::from(const Value& v, AnimatorCondition& out, const Resolver&) {
    if (!isObject(v)) return expected("a condition object", v);
    AnimatorCondition c;
    std::string err = first(unknownKey(v, {"parameter", "value"}), readText(v, "parameter", c.parameter, true),
                            readBool(v, "value", c.value));
    if (!err.empty()) return "condition: " + err;
    out = std::move(c);
    return {};
}

std::string Convert<AnimatorState>::from(const Value& v, AnimatorState& out, const Resolver&) {
    if (!isObject(v)) return expected("a state object", v);
    AnimatorState s;
    bool loop = false;
    std::string err =
        first(unknownKey(v, {"name", "clip", "speed", "loop"}), readText(v, "name", s.name, true),
              readText(v, "clip", s.clip, false), readNumber(v, "speed", s.speed), readBool(v, "loop", loop));
    if (!err.empty()) return "state: " + err;
    // Only a key that is present overrides the clip; otherwise loop stays -1 and loops() asks the
    // clip.
    if (v.find("loop")) s.loop = loop ? 1 : 0;
    // Written as a negated test so that NaN is refused too.
    if (!(s.speed >= 0.0f)) return "state " + s.name + ": speed is not negative";
    out = std::move(s);
    return {};
}

std::string Convert<AnimatorTransition>::from(const Value& v, AnimatorTransition& out, const Resolver& r) {
    if (!isObject(v)) return expected("a transition object", v);
    AnimatorTransition t;
    std::string err = first(unknownKey(v, {"from", "to", "when", "onEnd", "fade"}), readText(v, "from", t.from, true),
                            readText(v, "to", t.to, true), readList(v, "when", t.when, r),
                            readBool(v, "onEnd", t.onEnd), readNumber(v, "fade", t.fade));
    if (!err.empty()) return "transition: " + err;
    if (!(t.fade >= 0.0f)) return "transition " + t.from + " -> " + t.to + ": fade is not negative";
    if (t.from == "any" && t.when.empty() && !t.onEnd)
        return "transition any -> " + t.to + ": needs a condition, or it would be taken every frame";
    out = std::move(t);
    return {};
}

std::string Convert<AnimatorLayer>::from(const Value& v, AnimatorLayer& out, const Resolver& r) {
    if (!isObject(v)) return expected("a layer object", v);
    AnimatorLayer l;
    std::string err = first(unknownKey(v, {"name", "defaultState", "states", "transitions"}),
                            readText(v, "name", l.name, false), readText(v, "defaultState", l.defaultState, false),
                            readList(v, "states", l.states, r), readList(v, "transitions", l.transitions, r));
    if (!err.empty()) return "layer " + l.name + ": " + err;
    if (l.states.empty()) return "layer " + l.name + ": needs at least one state";
    // Checking every name here lets step use the index from stateIndex without testing for -1.
    auto has = [&](const std::string& name) {
        return std::any_of(l.states.begin(), l.states.end(), [&](const AnimatorState& s) { return s.name == name; });
    };
    if (!l.defaultState.empty() && !has(l.defaultState))
        return "layer " + l.name + ": no state \"" + l.defaultState + "\"";
    for (const auto& t : l.transitions) {
        if (t.from != "any" && !has(t.from))
            return "layer " + l.name + ": transition from unknown state \"" + t.from + "\"";
        if (!has(t.to)) return "layer " + l.name + ": transition to unknown state \"" + t.to + "\"";
    }
    // Any-state transitions are checked before a state's own.
    std::stable_partition(l.transitions.begin(), l.transitions.end(),
                          [](const AnimatorTransition& t) { return t.from == "any"; });
    out = std::move(l);
    return {};
}

void AnimationController::setBool(const std::string& name, bool value) {
    if (AnimatorParameter* p = parameter(name, AnimatorParameter::Bool, "setBool")) p->value = value;
}

// Looks the name up with find rather than parameter, so asking for an unknown name, or one of the
// other kind, gives false without a warning.
bool AnimationController::getBool(const std::string& name) const {
    const AnimatorParameter* p = find(name);
    return p && p->kind == AnimatorParameter::Bool && p->value;
}

void AnimationController::setTrigger(const std::string& name) {
    if (AnimatorParameter* p = parameter(name, AnimatorParameter::Trigger, "setTrigger")) p->value = true;
}

void AnimationController::resetTrigger(const std::string& name) {
    if (AnimatorParameter* p = parameter(name, AnimatorParameter::Trigger, "resetTrigger")) p->value = false;
}

bool AnimationController::isTriggerSet(const std::string& name) const {
    const AnimatorParameter* p = find(name);
    return p && p->kind == AnimatorParameter::Trigger && p->value;
}

void AnimationController::play(const std::string& state, int layer) {
    // Needed when play comes before awake: runtime_ would still be empty, and a later prepare
    // would put the default state back over this one.
    prepare();
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) {
        warnOnce("no layer " + std::to_string(layer));
        return;
    }
    int index = stateIndex(layers[static_cast<size_t>(layer)], state);
    if (index < 0) {
        warnOnce("no state \"" + state + "\" on layer " + std::to_string(layer));
        return;
    }
    enter(static_cast<size_t>(layer), index, 0.0f);
    // Shows the first pose at once instead of at the next lateUpdate.
    pose(static_cast<size_t>(layer));
}

const std::string& AnimationController::currentState(int layer) const {
    static const std::string none;
    // Tests runtime_ rather than layers, because runtime_ is empty until prepare has run; until
    // then the answer is "".
    if (layer < 0 || static_cast<size_t>(layer) >= runtime_.size()) return none;
    const Runtime& r = runtime_[static_cast<size_t>(layer)];
    return r.state < 0 ? none : layers[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)].name;
}

float AnimationController::normalizedTime(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= runtime_.size()) return -1.0f;
    const Runtime& r = runtime_[static_cast<size_t>(layer)];
    if (r.state < 0) return -1.0f;
    float length = lengthOf(layers[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)]);
    // Three seconds of clip time in a two-second clip give 1.5. A clip of no length counts as
    // ended, so an onEnd transition can leave it straight away.
    return length > 0.0f ? r.time / length : 1.0f;
}

bool AnimationController::inTransition(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= runtime_.size()) return false;
    const Runtime& r = runtime_[static_cast<size_t>(layer)];
    return r.fade > 0.0f && r.faded < r.fade;
}

void AnimationController::awake() { prepare(); }

void AnimationController::lateUpdate() {
    prepare();
    float dt = time().deltaTime;
    for (size_t i = 0; i < layers.size(); ++i) {
        step(i, dt);
        pose(i);
    }
}

// Enters every layer's default state, and says once what in the data cannot work.
void AnimationController::prepare() {
    if (prepared_) return;
    // Set once and never cleared, so runtime_ matches the layers as they are now; layers must not
    // be added or reordered afterwards.
    prepared_ = true;
    runtime_.assign(layers.size(), Runtime{});
    for (const auto& layer : layers) {
        // Bad clip and parameter names are only logged: such a state poses nothing, and such a
        // transition never holds.
        for (const auto& s : layer.states)
            if (!s.clip.empty() && !clipOf(s))
                log().error(object().name + ": state " + s.name + " plays no clip \"" + s.clip + "\"");
        for (const auto& t : layer.transitions)
            for (const auto& c : t.when)
                if (!find(c.parameter))
                    log().error(object().name + ": transition to " + t.to + " tests no parameter \"" + c.parameter +
                                "\"");
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        // An empty default means the first state, and a name that is not found falls back to it as
        // well.
        int index = layers[i].defaultState.empty() ? 0 : stateIndex(layers[i], layers[i].defaultState);
        enter(i, std::max(index, 0), 0.0f);
    }
}

// Starts `state` from its beginning; with a fade, the pose it touches now is held to blend from.
void AnimationController::enter(size_t layer, int state, float fade) {
    Runtime& r = runtime_[layer];
    r.state = state;
    r.time = 0.0f;
    r.fade = fade;
    r.faded = 0.0f;
    // Drops what an interrupted fade held. The transforms still show that half-blended pose, so a
    // new fade starts from what is on screen and does not jump.
    r.from.clear();
    const AnimationClip* clip = clipOf(layers[layer].states[static_cast<size_t>(state)]);
    // Without a clip there is nothing to blend towards, yet the fade is still timed and
    // inTransition reports it.
    if (fade <= 0.0f || !clip) return;
    for (const auto& track : clip->tracks) {
        Transform* target = trackTarget(transform(), track.path);
        // Active flags switch and cannot be blended, so they are not held.
        if (!target || track.property == AnimationTrack::Active) continue;
        Held h{track.path, track.property};
        // `position` doubles as the held scale for a scale track; pose reads it back according to
        // the property.
        h.position = track.property == AnimationTrack::Scale ? target->localScale : target->localPosition;
        h.rotation = target->localRotation;
        r.from.push_back(h);
    }
}

bool AnimationController::transitionHolds(const AnimatorTransition& t, size_t layer) const {
    const Runtime& r = runtime_[layer];
    const AnimatorLayer& l = layers[layer];
    const std::string& current = l.states[static_cast<size_t>(r.state)].name;
    // An "any" transition is refused when its target is already current, or it would restart that
    // state each frame its conditions held. Any other transition must start from the current
    // state.
    if (t.from == "any" ? t.to == current : t.from != current) return false;
    // The time is the one the previous step left, since transitions are tested before the clock
    // moves. A clip that reaches its end is therefore posed there once before the state is left.
    // Looping states pass 1 as well, and stay past it.
    if (t.onEnd && normalizedTime(static_cast<int>(layer)) < 1.0f) return false;
    for (const auto& c : t.when) {
        const AnimatorParameter* p = find(c.parameter);
        // A condition on an unknown parameter blocks its transition for good.
        if (!p) return false;
        // A trigger has to be set, whatever value the condition gives.
        bool wanted = p->kind == AnimatorParameter::Trigger ? true : c.value;
        if (p->value != wanted) return false;
    }
    return true;
}

// Clears just the triggers this transition tested; bools keep their value. It runs only after the
// whole transition holds, so a trigger waiting on another condition or on the clip's end is not
// lost.
void AnimationController::consumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.when)
        for (auto& p : parameters)
            if (p.name == c.parameter && p.kind == AnimatorParameter::Trigger) p.value = false;
}

// One transition at most per layer and frame, then the clock of the state it is in.
void AnimationController::step(size_t layer, float dt) {
    Runtime& r = runtime_[layer];
    for (const auto& t : layers[layer].transitions) {
        if (!transitionHolds(t, layer)) continue;
        consumeTriggers(t);
        enter(layer, stateIndex(layers[layer], t.to), t.fade);
        // Stopping at the first match makes the list order the priority, and keeps a chain of
        // transitions from running through several states in one frame.
        break;
    }
    // Looked up after the loop because enter may have changed r.state. The new state gets this
    // frame's time too: a 0.2 s fade entered on a 0.05 s frame is first posed a quarter of the way
    // in.
    const AnimatorState& s = layers[layer].states[static_cast<size_t>(r.state)];
    r.time += dt * s.speed;
    // The fade ignores the state's speed: at speed 2, a 0.1 s frame moves the clip by 0.2 s and
    // the fade by 0.1 s. It is capped at its length, which is how pose and inTransition know it is
    // over.
    if (r.fade > 0.0f) r.faded = std::min(r.fade, r.faded + dt);
}

void AnimationController::pose(size_t layer) {
    const Runtime& r = runtime_[layer];
    const AnimatorState& s = layers[layer].states[static_cast<size_t>(r.state)];
    const AnimationClip* clip = clipOf(s);
    // A state without a clip writes nothing, so the transforms keep the pose they had.
    if (!clip) return;
    float length = clip->length;
    float t = r.time;
    // r.time itself is never wrapped, since normalizedTime needs the full count; only this copy
    // is. In a one-second clip, 2.3 s is posed at 0.3 s when looping and at 1 s when not.
    if (loops(s) && length > 0.0f) t = std::fmod(t, length);
    else t = std::min(t, length);
    // Has to come before the blend, which reads the clip's new values back from the transforms.
    applyClip(transform(), *clip, t);
    if (r.fade <= 0.0f || r.faded >= r.fade) return;
    // Weight of the new pose. With 0.05 s of a 0.2 s fade done it is 0.25, so a held x of 0 and a
    // clip x of 2 give 0.5.
    float w = r.faded / r.fade;
    for (const auto& h : r.from) {
        Transform* target = trackTarget(transform(), h.path);
        if (!target) continue;
        switch (h.property) {
            case AnimationTrack::Position:
                target->localPosition = h.position + (target->localPosition - h.position) * w;
                break;
            case AnimationTrack::Scale: target->localScale = h.position + (target->localScale - h.position) * w; break;
            // Rotations are interpolated as quaternions rather than component by component like
            // the vectors.
            case AnimationTrack::Rotation: target->localRotation = slerp(h.rotation, target->localRotation, w); break;
            case AnimationTrack::Active: break;
        }
    }
}

const AnimationClip* AnimationController::clipOf(const AnimatorState& s) const {
    if (s.clip.empty()) return nullptr;
    // The first clip of the name wins. The pointer leads into `clips`, so it must not be kept
    // across a change to that list.
    for (const auto& c : clips)
        if (c.name == s.clip) return &c;
    return nullptr;
}

// A state without a clip counts as one second long, so its end can be waited for.
float AnimationController::lengthOf(const AnimatorState& s) const {
    // The clock already includes the speed, so a state without a clip at speed 0.5 ends after two
    // seconds.
    const AnimationClip* clip = clipOf(s);
    return clip ? clip->length : 1.0f;
}

bool AnimationController::loops(const AnimatorState& s) const {
    if (s.loop >= 0) return s.loop == 1;
    const AnimationClip* clip = clipOf(s);
    return clip && clip->loop;
}

int AnimationController::stateIndex(const AnimatorLayer& layer, const std::string& name) const {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Lookup for the setters: gives null, with a warning, for an unknown name or the wrong kind. The
// first parameter of that name decides; a later one of the right kind is not looked for.
AnimatorParameter* AnimationController::parameter(const std::string& name, AnimatorParameter::Kind kind,
                                                  const char* use) {
    for (auto& p : parameters) {
        if (p.name != name) continue;
        if (p.kind == kind) return &p;
        warnOnce(std::string(use) + " on \"" + name + "\", which is a " +
                 (p.kind == AnimatorParameter::Bool ? "bool" : "trigger"));
        return nullptr;
    }
    warnOnce("no parameter \"" + name + "\"");
    return nullptr;
}

const AnimatorParameter* AnimationController::find(const std::string& name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

void AnimationController::warnOnce(const std::string& what) const {
    // The message text is the key, so a call repeated every frame logs once, while a different
    // misuse of the same name still gets its own line.
    if (!warned_.insert(what).second) return;
    log().warning("AnimationController on " + object().name + ": " + what + "; ignored");
}

void AnimationController::describe(Fields<AnimationController>& f) {
    f.value("clips", &AnimationController::clips);
    f.value("parameters", &AnimationController::parameters);
    f.value("layers", &AnimationController::layers);
}

} // namespace gk
