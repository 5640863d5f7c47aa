#pragma once
// A component that writes down every hook the engine calls on it, for lifecycle tests.

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"

#include <string>
#include <vector>

namespace gk::test {

class Probe : public Component {
public:
    static inline std::vector<std::string> calls; // "id:hook", in call order

    std::string label;      // written into every call
    Ref<SceneObject> other; // a reference that tests may leave empty

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onTriggerEnter(Collider& c) override { note("enter " + c.object().name); }
    void onTriggerStay(Collider& c) override { note("stay " + c.object().name); }
    void onTriggerExit(Collider& c) override { note("exit " + c.object().name); }

    // A handler that uses the reference, so an empty one ends it.
    void Touch() {
        other->setActive(!other->activeSelf());
        note("touched");
    }
    // A handler with a number, as a slider calls it.
    void Level(float v) { note("level " + std::to_string(static_cast<int>(v))); }

    static void describe(Fields<Probe>& f) {
        f.value("label", &Probe::label);
        f.ref("other", &Probe::other);
        f.handler("Touch", &Probe::Touch);
        f.handler("Level", &Probe::Level);
    }
    static int count(const std::string& call);

private:
    void note(const std::string& hook) { calls.push_back(label + ":" + hook); }
};

} // namespace gk::test
