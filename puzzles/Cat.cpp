#include "puzzles/Cat.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void Cat::start() {
    codePanel->setActive(true);
    codePanel->setActive(false);
    closedSafe->setActive(true);
    openedSafe->setActive(false);
}

void Cat::onTriggerStay(Collider& other) {
    if (other.object().name != "Safe") return;
    if (!isSafeOpened) {
        codePanel->setActive(true);
        return;
    }
    codePanel->setActive(false);
    closedSafe->setActive(false);
    openedSafe->setActive(true);
}

void Cat::onTriggerExit(Collider& other) {
    if (other.object().name != "Safe") return;
    codePanel->setActive(false);
    openedSafe->setActive(false);
}

void Cat::update() {
    if (isSafeOpened) codePanel->setActive(false);
}

void Cat::describe(Fields<Cat>& f) {
    f.value("intrig", &Cat::intrig);
    f.ref("codePanel", &Cat::codePanel);
    f.ref("closedSafe", &Cat::closedSafe);
    f.ref("openedSafe", &Cat::openedSafe);
    f.shared("isSafeOpened", &Cat::isSafeOpened);
}

} // namespace gk

GK_COMPONENT(Cat)
