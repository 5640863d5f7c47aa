#include "areas/HouseInEight.h"

#include "engine/Registry.h"

namespace gk {

void HouseInEight::describe(Fields<HouseInEight>& f) {
    f.shared("RedKey", &HouseInEight::RedKey);
}

} // namespace gk

GK_SHARED_FLAGS(HouseInEight)
