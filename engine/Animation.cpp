/*
 * Reads keyframed clips from scene data, samples them at a time and writes the result onto
 * transforms. Reading builds each track through readTrack, which refuses keys out of time order,
 * because sampling relies on that order. ClipPlayer holds the index of its current clip, a clock
 * and an ended flag; each update moves the clock and hands it to applyClip, which looks up each
 * track's target by path again and puts the sample on it.
 */
#include "engine/Animation.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace gk {

// Holds the first value before the first key and the last value after the last one, so it never
// extrapolates. Between two keys it blends linearly: keys of 0 at 0 s and -100 at 1.5 s give -50
// at 0.75 s.
vec3 AnimationTrack::sample(float t) const {
    if (keys.empty()) return vec3(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (property == Active) return a.value; // steps, not blends
        float span = b.time - a.time;
        float u = span > 0 ? (t - a.time) / span : 1.0f;
        return a.value + (b.value - a.value) * u;
    }
    return keys.back().value;
}

namespace {

// Returns an error text, empty on success. On an error `t` may be half filled, so the caller has
// to drop it.
std::string readTrack(const Value& v, AnimationTrack& t) {
    if (v.type != Value::Object) return "each track is an object";
    if (const Value* p = v.find("path")) {
        if (p->type != Value::String) return "track path must be a text";
        t.path = p->text;
    }
    const Value* prop = v.find("property");
    if (!prop || prop->type != Value::String) return "a track needs \"property\"";
    static const std::pair<const char*, AnimationTrack::Property> names[] = {{"position", AnimationTrack::Position},
                                                                             {"rotation", AnimationTrack::Rotation},
                                                                             {"scale", AnimationTrack::Scale},
                                                                             {"active", AnimationTrack::Active}};
    bool known = false;
    for (const auto& [name, value] : names)
        if (prop->text == name) {
            t.property = value;
            known = true;
        }
    if (!known) return "unknown track property \"" + prop->text + "\"";
    const Value* keys = v.find("keys");
    if (!keys || keys->type != Value::Array) return "a track needs \"keys\"";
    // An active key is [time, flag]; the other properties take [time, x, y, z].
    size_t want = t.property == AnimationTrack::Active ? 2 : 4;
    for (const auto& k : keys->items) {
        if (k.type != Value::Array || k.items.size() != want)
            return "each key is [time, value...] with " + std::to_string(want) + " numbers";
        Keyframe f;
        for (size_t i = 0; i < want; ++i)
            if (k.items[i].type != Value::Number && k.items[i].type != Value::Bool) return "key values are numbers";
        // Truth values count as 1 and 0, so an active key may be written [0.5, true].
        auto num = [](const Value& x) {
            return x.type == Value::Bool ? (x.boolean ? 1.0f : 0.0f) : static_cast<float>(x.number);
        };
        f.time = num(k.items[0]);
        for (size_t i = 1; i < want; ++i) f.value[static_cast<int>(i - 1)] = num(k.items[i]);
        // Equal times pass, which makes a jump: sampling blends up to the first of the two keys
        // and goes on from the second.
        if (!t.keys.empty() && f.time < t.keys.back().time) return "keys must be in time order";
        t.keys.push_back(f);
    }
    return {};
}

} // namespace

std::string Convert<AnimationClip>::from(const Value& v, AnimationClip& out, const Resolver&) {
    if (v.type != Value::Object) return expected("a clip object", v);
    // Filled apart from `out` and moved over at the end, so a failed read leaves `out` as it was.
    AnimationClip c;
    const Value* name = v.find("name");
    if (!name || name->type != Value::String) return "a clip needs \"name\"";
    c.name = name->text;
    if (const Value* l = v.find("length")) {
        if (l->type != Value::Number || l->number < 0) return "clip length is a number of seconds";
        c.length = static_cast<float>(l->number);
    }
    if (const Value* l = v.find("loop")) {
        if (l->type != Value::Bool) return "clip loop is a truth value";
        c.loop = l->boolean;
    }
    if (const Value* tracks = v.find("tracks")) {
        if (tracks->type != Value::Array) return "clip tracks is a list";
        for (const auto& tv : tracks->items) {
            AnimationTrack t;
            if (auto err = readTrack(tv, t); !err.empty()) return "clip " + c.name + ": " + err;
            c.tracks.push_back(std::move(t));
        }
    }
    out = std::move(c);
    return {};
}

void ClipPlayer::play(const std::string& name) {
    if (!currentClip().empty() && currentClip() == name) return;
    restart(name);
}

// The first clip of that name wins. Its opening pose is applied here, without waiting for the next
// update. An unknown name leaves the current clip running.
void ClipPlayer::restart(const std::string& name) {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name != name) continue;
        current_ = static_cast<int>(i);
        ended_ = false;
        time_ = 0.0f;
        applyClip(transform(), clips[i], 0.0f);
        return;
    }
    log().warning("ClipPlayer on " + object().name + ": no clip \"" + name + "\"");
}

bool ClipPlayer::isPlaying(const std::string& name) const {
    if (current_ < 0 || ended_) return false;
    return name.empty() || clips[static_cast<size_t>(current_)].name == name;
}

const std::string& ClipPlayer::currentClip() const {
    // The result is a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return current_ < 0 ? none : clips[static_cast<size_t>(current_)].name;
}

void ClipPlayer::start() {
    if (!playOnStart.empty()) play(playOnStart);
}

void ClipPlayer::update() {
    if (current_ < 0 || ended_) return;
    const AnimationClip& clip = clips[static_cast<size_t>(current_)];
    time_ += time().deltaTime;
    // A frame rarely lands on the end exactly, so a clip that does not loop is posed at its very
    // length before it stops; otherwise its last pose would be missed.
    if (time_ >= clip.length) {
        if (!clip.loop) {
            applyClip(transform(), clip, clip.length);
            ended_ = true;
            return;
        }
        // Keeps the overshoot so loops stay in step: 1.6 s into a 1.5 s clip becomes 0.1 s. A clip
        // of no length stays at 0, since fmod by zero gives NaN.
        time_ = clip.length > 0 ? std::fmod(time_, clip.length) : 0.0f;
    }
    applyClip(transform(), clip, time_);
}

Transform* trackTarget(Transform& root, const std::string& path) {
    Transform* target = &root;
    std::stringstream names(path);
    std::string part;
    // Each name is looked up below the one before. Empty parts are skipped, so "Door//Hinge"
    // equals "Door/Hinge" and an empty path stays at the root.
    while (target && std::getline(names, part, '/'))
        if (!part.empty()) target = target->find(part);
    return target;
}

void applyTrack(Transform& target, AnimationTrack::Property property, const vec3& v) {
    switch (property) {
        case AnimationTrack::Position: target.localPosition = v; break;
        case AnimationTrack::Rotation: target.localRotation = euler(v); break;
        case AnimationTrack::Scale: target.localScale = v; break;
        case AnimationTrack::Active: target.object().setActive(v.x != 0.0f); break;
    }
}

// Tracks are applied in list order, so the later of two on the same target and property wins. A
// track whose target is missing is skipped without a message.
void applyClip(Transform& root, const AnimationClip& clip, float t) {
    for (const auto& track : clip.tracks)
        if (Transform* target = trackTarget(root, track.path)) applyTrack(*target, track.property, track.sample(t));
}

void ClipPlayer::describe(Fields<ClipPlayer>& f) {
    f.value("clips", &ClipPlayer::clips);
    f.value("playOnStart", &ClipPlayer::playOnStart);
    f.handler("Play", &ClipPlayer::play);
}

} // namespace gk
