#pragma once
// The spot at the rocks where the dynamite is placed. The player (tagged "Player") coming with
// the dynamite is offered the place button, without it a hint; once placed ("DinamiteInstalled"
// is "true") the spot offers nothing. Placing shows the dynamite at the rocks, and with it the
// spot from which it is lit, which is also shown at the scene start of a load with the dynamite
// placed and not yet exploded.

#include "engine/Component.h"

namespace gk {

class DinamiteTrigger : public Component {
public:
    Ref<SceneObject> buttonPut;         // the place button; its press is bound to putButton
    Ref<SceneObject> InstalledDinamite; // the placed dynamite, with the lighting spot inside it
    Ref<SceneObject> hintText;          // the text shown to a player without the dynamite
    Ref<SceneObject> lighterSpot;       // optional: the LighterTrigger's object, shown with the placed dynamite

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void putButton();

    static void describe(Fields<DinamiteTrigger>& f);
};

} // namespace gk
