#include "areas/GarageResume.h"

#include "engine/Registry.h"
#include "engine/SettingsStore.h"

#include <algorithm>

namespace gk {

void GarageResume::start() {
    if (store().getText("garageScreamer") != "true") return;
    if (store().getText("CarFixed") == "true") return;
    wheels->setActive(true);
    WheelsHint->setActive(true);
    long long taken = std::clamp<long long>(store().getInt("wheels_count"), 0, static_cast<long long>(lying.size()));
    for (long long i = 0; i < taken; ++i) lying[static_cast<size_t>(i)]->setActive(false);
}

void GarageResume::describe(Fields<GarageResume>& f) {
    f.ref("wheels", &GarageResume::wheels);
    f.ref("WheelsHint", &GarageResume::WheelsHint);
    f.refs("lying", &GarageResume::lying);
}

} // namespace gk

GK_COMPONENT(GarageResume)
