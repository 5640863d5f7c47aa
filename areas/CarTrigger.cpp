#include "areas/CarTrigger.h"

#include "engine/Registry.h"

namespace gk {

void CarTrigger::describe(Fields<CarTrigger>& f) {
    f.shared("key", &CarTrigger::key);
    f.shared("remonted", &CarTrigger::remonted);
}

} // namespace gk

GK_SHARED_FLAGS(CarTrigger)
