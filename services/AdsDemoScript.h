#pragma once
// The class-wide flags of the ad controller: rewarded unlocks, the revive and donkey rewards and
// the reward chosen before a video. Its behaviour (videos, rewards, its loading screen) comes
// with the ads; the flags exist from the start so every owner and reader agrees.

#include "engine/Fields.h"

namespace gk {

class AdsDemoScript {
public:
    static inline bool donkey = false;  // the donkey reward has been earned
    static inline bool rev = false;     // a revive has been earned and not yet acted on
    static inline int WhatAd = 0;       // the reward the next rewarded video grants, 1..16

    static void describe(Fields<AdsDemoScript>& f);

private:
    // Unlocks 1..12, mirrored from "Item1".."Item12" when the controller starts.
    static inline bool Item1 = false, Item2 = false, Item3 = false, Item4 = false, Item5 = false, Item6 = false;
    static inline bool Item7 = false, Item8 = false, Item9 = false, Item10 = false, Item11 = false, Item12 = false;
};

} // namespace gk
