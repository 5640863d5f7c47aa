#pragma once
// A small relay for button wiring: shows, hides or toggles an object (its own by default).

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"

namespace gk {

class ShowHide : public Component {
public:
    Ref<SceneObject> target; // the object to show or hide; empty: this component's own

    void Show() { object_().setActive(true); }
    void Hide() { object_().setActive(false); }
    void Toggle() { object_().setActive(!object_().activeSelf()); }

    static void describe(Fields<ShowHide>& f) {
        f.ref("target", &ShowHide::target);
        f.handler("Show", &ShowHide::Show);
        f.handler("Hide", &ShowHide::Hide);
        f.handler("Toggle", &ShowHide::Toggle);
    }

private:
    SceneObject& object_() { return target ? *target : object(); }
};

} // namespace gk
