#pragma once
// Death's way out: the die panel's retry from scratch and its way back to the menu, and the
// revival a rewarded video buys. When the panel first shows (the first frame its object is
// active) it asks the ad controller to have a revive video ready.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RewardedVideos.h"

#include <functional>
#include <vector>

namespace gk {

// What a revival brings back: the ad controller's scene fields, as the capture left them.
struct Revival {
    Ref<SceneObject> attack;                    // the capture's close-up: hidden
    std::vector<Ref<SceneObject>> otherAttacks; // other captures' close-ups (the dead's): hidden where set
    Ref<SceneObject> firstMonster;              // the two monsters of normal play: shown again
    Ref<SceneObject> secondMonster;
    Ref<SceneObject> diePanel; // hidden
    Ref<SceneObject> player;   // shown again
    Ref<SceneObject> body;     // placed at the revival spot, position only (it keeps its facing)
};

class DieManager : public Component {
public:
    Ref<RewardedVideos> adsController; // the ad controller; empty: no video is prepared (logged)

    void start() override;

    // Erases every stored value, then reloads the current scene by its build index.
    void restart();
    // Loads "Menu", then sends "InmenuFromDie".
    void menu();

    // Undoes a capture, in this order: the close-ups hidden, the monsters shown, the die panel
    // hidden, the player shown and placed at `spot`, which is asked for last. An empty reference
    // ends it at that step (the ad controller's reward runs it inside the engine's guard).
    static void revive(const Revival& revival, const std::function<vec3()>& spot);

    static void describe(Fields<DieManager>& f);
};

} // namespace gk
