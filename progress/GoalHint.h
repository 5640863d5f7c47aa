#pragma once
// The hint line: names the next goal of the story from what the store and the shared flags say,
// so that a player who does not know the route can still finish. The goals follow the route of
// the village in order; the line shows the first one not reached yet. A goal counts as reached
// when anything that comes of it has happened (a player who restarted with the dynamite saved
// is not sent back for the red key that opened its house).

#include "engine/Component.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace gk {

class SettingsStore;

class GoalHint : public Component {
public:
    Ref<Text> line{"line"}; // where the hint shows

    // Shown again after a close-up or a cut scene, the line names the goal of that moment at once.
    void onEnable() override;
    void update() override;

    // The hint for this state of the store and the shared flags.
    static std::string next(const SettingsStore& store);

    static void describe(Fields<GoalHint>& f);
};

} // namespace gk
