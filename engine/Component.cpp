/*
 * Connects a component to the engine and runs its sequences. The service getters go through the
 * owning object and its scene, so they need object_ to be set. A sequence given to startSequence
 * belongs to the component: it runs at once, waits in sequences_, and is resumed by resumeDue,
 * which Engine::sequencePass calls. Both ways lead through resume, which frees a sequence that
 * finished or was stopped while it ran.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace gk {

Component::~Component() {
    for (auto h : sequences_) h.destroy();
}

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
EngineApi& Component::engine() const { return host(); }
Engine& Component::host() const { return object_->scene().host(); }
SettingsStore& Component::store() const { return engine().store(); }
const Time& Component::time() const { return engine().time(); }
Input& Component::input() const { return engine().input(); }
Log& Component::log() const { return engine().log(); }
const LifeToken& Component::life() const { return object_->life(); }

void Component::invoke(const HandlerInfo& handler, const Value& argument) {
    host().call(*this, handler.name.c_str(), [&] { handler.invoke(*this, argument); });
}

void Component::guarded(const char* what, const std::function<void()>& f) { host().call(*this, what, f); }

const std::string& Component::typeName() const {
    static const std::string unnamed = "Component";
    return type_ ? type_->name : unnamed;
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored in either case, but the hooks run only on an awoken component of an
    // active object.
    if (!object_ || !object_->activeInHierarchy() || !awoken_) return;
    Engine& e = host();
    e.hooksChanged();
    if (enabled) e.call(*this, "onEnable", [this] { onEnable(); });
    else e.call(*this, "onDisable", [this] { onDisable(); });
}

void Component::startSequence(Sequence sequence) {
    auto h = sequence.release();
    if (!h) return;
    if (!object_ || !object_->activeInHierarchy()) {
        h.destroy();
        return;
    }
    h.promise().clock = &time();
    if (sequences_.empty()) host().hooksChanged();
    // Listed before the first resume, because resume erases a finished sequence from this list and
    // stopAllSequences must find it there.
    sequences_.push_back(h);
    resume(h);
}

void Component::stopAllSequences() {
    auto running = std::move(sequences_);
    sequences_.clear();
    for (auto h : running) {
        if (h == running_) {
            runningStopped_ = true;
            continue;
        }
        h.destroy();
    }
}

void Component::resume(Sequence::Handle h) {
    // Sequences may start sequences: keep the outer one's state.
    auto outer = std::exchange(running_, h);
    bool outerStopped = std::exchange(runningStopped_, false);
    host().call(*this, "sequence", [h] { h.resume(); });
    bool stopped = runningStopped_;
    running_ = outer;
    runningStopped_ = outerStopped;
    // stopAllSequences has already taken the handle off the list, so only the coroutine itself is
    // left to free.
    if (stopped) {
        h.destroy();
        return;
    }
    if (!h.done()) return;
    std::erase(sequences_, h);
    h.destroy();
}

void Component::resumeDue(double now, long long frame) {
    // Resuming may start or stop sequences of this very component: work on a snapshot.
    auto snapshot = sequences_;
    for (auto h : snapshot) {
        // An earlier resume may have destroyed this handle, so it is looked up before its promise
        // is read.
        if (std::find(sequences_.begin(), sequences_.end(), h) == sequences_.end()) continue;
        auto& p = h.promise();
        if (frame < p.wakeFrame || now < p.wakeAt) continue;
        resume(h);
        if (!object_->activeInHierarchy()) return;
    }
}

} // namespace gk
