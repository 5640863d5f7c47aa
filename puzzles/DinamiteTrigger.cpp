#include "puzzles/DinamiteTrigger.h"

#include "engine/Registry.h"

namespace gk {

void DinamiteTrigger::describe(Fields<DinamiteTrigger>& f) {
    f.shared("hadDinamite", &DinamiteTrigger::hadDinamite);
}

} // namespace gk

GK_SHARED_FLAGS(DinamiteTrigger)
