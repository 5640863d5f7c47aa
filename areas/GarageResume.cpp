/*
 * At scene start the saved mask and count decide which lying wheels are hidden; from then on
 * update reads visibility back into the mask and saves it when it grows. Bits are added and never
 * cleared here. A bit is tied to an index, so reordering `lying` would give old saves the wrong
 * wheels.
 */
#include "areas/GarageResume.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

#include <algorithm>

namespace gk {

namespace {

// A bit for each of the first 62 wheels; more are never recorded.
long long bit(size_t i) { return i < 62 ? 1LL << i : 0; }

} // namespace

void GarageResume::start() {
    // Read before the early returns: update adds to this mask and saves it, so starting from 0
    // would drop the bits already stored.
    taken_ = fact::wheelsTaken.in(store());
    if (!fact::garageScare.in(store())) return;
    if (fact::carFixed.in(store())) return;
    wheels->setActive(true);
    WheelsHint->setActive(true);
    long long counted = std::clamp<long long>(fact::wheelsCount.in(store()), 0, static_cast<long long>(lying.size()));
    long long hidden = 0;
    for (size_t i = 0; i < lying.size(); ++i) {
        if (!(taken_ & bit(i))) continue;
        lying[i]->setActive(false);
        ++hidden;
    }
    // With four wheels, a mask of binary 0100 and a count of 2, the loop above hides index 2 and
    // this one hides index 0. The next update then records the mask as 0101.
    for (size_t i = 0; i < lying.size() && hidden < counted; ++i) {
        if (!lying[i]->activeSelf()) continue;
        lying[i]->setActive(false);
        ++hidden;
    }
}

// While the wheels lie out, a wheel that is hidden has been taken.
void GarageResume::update() {
    if (!wheels->activeInHierarchy()) return;
    long long now = taken_;
    for (size_t i = 0; i < lying.size(); ++i)
        if (!lying[i]->activeSelf()) now |= bit(i);
    if (now == taken_) return;
    taken_ = now;
    fact::wheelsTaken.save(store(), taken_);
}

void GarageResume::describe(Fields<GarageResume>& f) {
    f.ref("wheels", &GarageResume::wheels);
    f.ref("WheelsHint", &GarageResume::WheelsHint);
    f.refs("lying", &GarageResume::lying);
}

} // namespace gk

GK_COMPONENT(GarageResume)
