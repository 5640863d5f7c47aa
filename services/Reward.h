#pragma once
// The rewards a rewarded video grants. The player chooses one before the video (an offer
// button's selector, ItmsandHntsAccess) and the ad controller grants it when the video is watched
// to its end (AdsDemoScript). Scenarios and logs know the choice as the number
// `AdsDemoScript.WhatAd`: these are its values.

namespace gk {

enum class Reward : int {
    None = 0,    // no offer chosen since the app started: nothing
    Unlock1 = 1, // unlocks 1..12: a hint, a marker over an item, a torch upgrade (scene data),
    Unlock2 = 2, // kept in the store as "Item1" .. "Item12"
    Unlock3 = 3,
    Unlock4 = 4,
    Unlock5 = 5,
    Unlock6 = 6,
    Unlock7 = 7,
    Unlock8 = 8,
    Unlock9 = 9,
    Unlock10 = 10,
    Unlock11 = 11,
    Unlock12 = 12,
    Revive = 13,  // the captured player revives at the controller's next frame
    Nothing = 14, // an offer that grants nothing
    Donkey = 15,  // the donkey is led away, from the controller's next frame
    Start = 16,   // play starts through the controller's loading screen, at once
};

constexpr int kUnlocks = 12; // Unlock1 .. Unlock12

// The unlock a reward grants, 1..12, or 0 for a reward that is no unlock (any number out of range
// included: a choice set by a scenario or a save of another version).
constexpr int unlockOf(Reward reward) {
    int n = static_cast<int>(reward);
    return n >= 1 && n <= kUnlocks ? n : 0;
}

} // namespace gk
