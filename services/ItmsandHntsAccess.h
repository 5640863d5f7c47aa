#pragma once
// The reward selector: each offer button calls one of its sixteen operations before the ad
// controller's `loadRwrd`, so the controller knows what the video is for. At scene start it
// starts the analytics service.

#include "engine/Component.h"

namespace gk {

class AnalyticsBackend;

class ItmsandHntsAccess : public Component {
public:
    void start() override;

    // Unlocks 1..6.
    void itemone();
    void itemtwo();
    void itemthree();
    void item4();
    void item5();
    void item6();
    // Unlocks 7..12: Access6 is 7, then Access1 .. Access5 are 8 .. 12.
    void Access6();
    void Access1();
    void Access2();
    void Access3();
    void Access4();
    void Access5();
    void Reviveee();    // 13: revive after a capture
    void intes();       // 14: nothing
    void getMyDonkey(); // 15: the donkey is led away
    void letsStart();   // 16: start play through the loading screen

    bool started() const { return available; }
    static void describe(Fields<ItmsandHntsAccess>& f);

private:
    // The analytics service's dependency check succeeded; nothing else reads it.
    bool available = false;
};

} // namespace gk
