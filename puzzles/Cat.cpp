/*
 * Decides at each stay event what the safe shows, from the shared fact that it is opened and from
 * closed_, the player's own choice. The buttons change that choice, and leaving the safe resets
 * it.
 */
#include "puzzles/Cat.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "state/Facts.h"

namespace gk {

void Cat::start() {
    codePanel->setActive(true);
    codePanel->setActive(false);
    closedSafe->setActive(true);
    openedSafe->setActive(false);
}

void Cat::onTriggerStay(Collider& other) {
    if (other.object().name != "Safe") return;
    if (!fact::safeOpened) {
        // closed_ picks one of the two: false shows the keypad and hides the reopen button, true
        // does the reverse.
        codePanel->setActive(!closed_);
        offerReopen(closed_);
        return;
    }
    codePanel->setActive(false);
    closedSafe->setActive(false);
    openedSafe->setActive(true);
}

void Cat::onTriggerExit(Collider& other) {
    if (other.object().name != "Safe") return;
    closed_ = false;
    offerReopen(false);
    codePanel->setActive(false);
    openedSafe->setActive(false);
}

void Cat::update() {
    if (fact::safeOpened) codePanel->setActive(false);
}

// Does not show the reopen button itself; the next stay event does, because closed_ is now true.
void Cat::Close() {
    closed_ = true;
    codePanel->setActive(false);
}

void Cat::Reopen() {
    closed_ = false;
    offerReopen(false);
    codePanel->setActive(true);
}

void Cat::offerReopen(bool shown) {
    if (reopenButton) reopenButton->setActive(shown);
}

void Cat::describe(Fields<Cat>& f) {
    f.value("intrig", &Cat::intrig);
    f.ref("codePanel", &Cat::codePanel);
    f.ref("closedSafe", &Cat::closedSafe);
    f.ref("openedSafe", &Cat::openedSafe);
    f.ref("reopenButton", &Cat::reopenButton);
    f.handler("Close", &Cat::Close);
    f.handler("Reopen", &Cat::Reopen);
}

} // namespace gk

GK_COMPONENT(Cat)
