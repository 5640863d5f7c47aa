#pragma once
// The code note on the desk: a collider tagged "Player" entering the volume offers the get
// button, which opens the note; its close button hides it again. Leaving hides the get button;
// after closing the note it comes back only on the next entry.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"

namespace gk {

class GetPass : public Component {
public:
    Ref<SceneObject> passPanel;  // the note's panel, opened by the get button
    Ref<SceneObject> buttonGet;  // the get button; its press is bound to getPass

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void getPass();
    void closePass();

    static void describe(Fields<GetPass>& f);
};

} // namespace gk
