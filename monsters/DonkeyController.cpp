#include "monsters/DonkeyController.h"

#include "engine/Registry.h"

namespace gk {

void DonkeyController::describe(Fields<DonkeyController>& f) {
    f.shared("donkey", &DonkeyController::donkey);
    f.shared("donkeyPanel", &DonkeyController::donkeyPanel);
}

} // namespace gk

GK_SHARED_FLAGS(DonkeyController)
