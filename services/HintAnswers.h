#pragma once
// The answers of the help videos on the play screen. An answer shows for its moment
// (`seconds`) when its unlock is earned in this load of the scene (its store key turns 1), and
// again for its moment when the player asks for it (`ShowAnswer`, the answered offer in the help
// panel); then it leaves. An unlock earned in an earlier load stays unlocked (the ad controller
// keeps it and shows what it reveals: the answered offer) but its answer is not put back on the
// screen. One answer at a time: a new one replaces the one shown.

#include "engine/Component.h"

#include <string>
#include <vector>

namespace gk {

class HintAnswers : public Component {
public:
    std::vector<std::string> keys;         // the unlocks' store keys ("Item1", "Item3", ...)
    std::vector<Ref<SceneObject>> answers; // the answer of each, in the same order
    float seconds = 10.0f;                 // how long an answer stays, seconds of real time; default 10

    void start() override;
    void update() override;

    // Shows the answer of unlock `item` (the number of its key, 1 for "Item1") for its moment.
    void ShowAnswer(int item);

    static void describe(Fields<HintAnswers>& f);

private:
    void show(size_t i);
    bool earned(size_t i) const; // the unlock of `keys[i]` is in the store

    std::vector<bool> earned_; // each key's unlock, as last seen
    size_t shown_ = 0;         // the answer on screen (meaningful while `until_` is ahead)
    double until_ = -1.0;      // real-time second at which the answer shown leaves
};

} // namespace gk
