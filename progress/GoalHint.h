#pragma once
// The hint line: names the next thing the player can do from where the story stands, from what
// the store and the shared flags say, so that a player who does not know the route can still
// finish. The route's steps are a table of what each needs; the line goes on from the furthest
// step done and names the first step still to do on the way to the next one. A step that no
// longer matters is passed over (a player who restarted with the dynamite saved is not sent back
// for the red key that opened its house); one left behind that still matters comes back when a
// step that needs it is next.

#include "engine/Component.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace gk {

class Fact;
class SettingsStore;

class GoalHint : public Component {
public:
    Ref<Text> line{"line"}; // where the hint shows

    // Shown again after a close-up or a cut scene, the line names the goal of that moment at once.
    void onEnable() override;
    void update() override;

    // The hint for this state of the store and the shared flags.
    static std::string next(const SettingsStore& store);

    // One step of the route, as the page of facts shows it.
    struct RouteStep {
        std::string hint;                 // what the line says while the step is next ("": see `instead`)
        std::vector<const Fact*> by;      // the step is done while any of these holds
        std::vector<size_t> needs;        // the steps (indices in the route) it cannot be done without
        std::vector<std::string> instead; // what the line says in its place, as the state asks
    };
    static std::vector<RouteStep> route();

    static void describe(Fields<GoalHint>& f);
};

} // namespace gk
