#pragma once
// A moment of an animation state wired to handlers: each time the state current on `layer` of
// the controller on this object passes the normalised time `at` (once per loop), the bindings
// run. An attack's swing calls the blow at the moment the arm comes down:
//   {"type": "StateEvent", "state": "Attack", "at": 0.5,
//    "onTime": [{"target": "guard", "component": "BasicAIController", "handler": "Attack"}]}

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/ui/Binding.h"

#include <string>
#include <vector>

namespace gk {

class StateEvent : public Component {
public:
    std::string state;           // the state watched; default none
    int layer = 0;               // the controller's layer; default 0
    float at = 1.0f;             // normalised time within each loop, 0..1; default 1 (the end)
    std::vector<Binding> onTime; // run when the moment passes

    void update() override;

    static void describe(Fields<StateEvent>& f) {
        f.value("state", &StateEvent::state);
        f.value("layer", &StateEvent::layer);
        f.value("at", &StateEvent::at);
        f.value("onTime", &StateEvent::onTime);
    }

private:
    int fired_ = -1; // loops of the current stay whose moment has passed; -1 outside the state
};

} // namespace gk
