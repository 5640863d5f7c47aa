#include "areas/HouseIntwo.h"

#include "engine/Registry.h"

namespace gk {

void HouseIntwo::describe(Fields<HouseIntwo>& f) {
    f.shared("Pliers", &HouseIntwo::Pliers);
}

} // namespace gk

GK_SHARED_FLAGS(HouseIntwo)
