#include "puzzles/Cat.h"

#include "engine/Registry.h"

namespace gk {

void Cat::describe(Fields<Cat>& f) {
    f.shared("isSafeOpened", &Cat::isSafeOpened);
}

} // namespace gk

GK_SHARED_FLAGS(Cat)
