#include "puzzles/LiftAcess.h"

#include "engine/Registry.h"

namespace gk {

void LiftAcess::describe(Fields<LiftAcess>& f) {
    f.shared("RedKey", &LiftAcess::RedKey);
}

} // namespace gk

GK_SHARED_FLAGS(LiftAcess)
