/*
 * Turns the audio engine's list of heard plays into one line of caption text. Each frame update
 * walks the plays whose serial is above seen_, asks captionOf for their text and shows the last
 * one that gets any until until_ passes. start sets seen_ first, so that plays already in the list
 * are skipped.
 */
#include "progress/Captions.h"

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "state/Facts.h"

#include <algorithm>

namespace gk {

void Captions::start() {
    // Sounds played before the scene's first frame were before the player could hear them.
    const auto& heard = engine().audio().heard();
    seen_ = heard.empty() ? 0 : heard.back().serial;
    line->text.clear();
}

void Captions::update() {
    double now = time().unscaledTime;
    if (!line->text.empty() && now >= until_) line->text.clear();
    bool on = fact::captions.on(store());
    for (const Audio::Heard& h : engine().audio().heard()) {
        if (h.serial <= seen_) continue;
        // Moves on even while captions are off, so switching them on later does not caption old
        // plays.
        seen_ = h.serial;
        std::string caption = on ? captionOf(h.clip, h.placed, h.from) : std::string();
        if (caption.empty()) continue;
        line->text = caption;
        until_ = now + seconds;
    }
    if (!on) line->text.clear();
}

std::string Captions::captionOf(const std::string& clip, bool placed, const vec3& from) const {
    auto it = std::find(clips.begin(), clips.end(), clip);
    if (it == clips.end()) return {};
    size_t index = static_cast<size_t>(it - clips.begin());
    // With three clips and two texts, the clip at index 2 gets no caption.
    if (index >= texts.size()) return {};
    if (std::find(behind.begin(), behind.end(), clip) == behind.end()) return texts[index];
    Camera* listener = Camera::main(scene());
    if (!placed || !listener) return {};
    vec3 toSound = from - listener->transform().position();
    // Height is dropped, so a sound straight overhead counts as near.
    toSound.y = 0.0f;
    if (glm::length(toSound) < near) return {};
    vec3 forward = listener->transform().forward();
    forward.y = 0.0f;
    // Only the sign matters: forward (0, 0, 1) and toSound (0, 0, -2) give -2, which is behind.
    return glm::dot(toSound, forward) < 0.0f ? texts[index] : std::string();
}

void Captions::describe(Fields<Captions>& f) {
    f.ref("line", &Captions::line);
    f.value("clips", &Captions::clips);
    f.value("texts", &Captions::texts);
    f.value("behind", &Captions::behind);
    f.value("seconds", &Captions::seconds);
    f.value("near", &Captions::near);
}

} // namespace gk

GK_COMPONENT(Captions)
