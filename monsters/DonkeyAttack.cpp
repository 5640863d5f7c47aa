/*
 * Holds the player by switching off the movement component on each physics step spent in the
 * trigger, while timeLeft runs down. Once timeLeft is negative, stopped() switches movement back
 * on and starts DisableScript(), which refills the time after a wait.
 */
#include "monsters/DonkeyAttack.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gk {

namespace {

// Whole seconds, halves away from zero. Below zero (held on after the release) it reads "0":
// a countdown showing "-1" would look broken.
std::string wholeSeconds(float seconds) { return std::to_string(std::lround(std::max(0.0f, seconds))); }

} // namespace

void DonkeyAttack::onTriggerStay(Collider& other) {
    if (other.object().name != "Player") return;
    stopped();
    stupped->setActive(true);
}

void DonkeyAttack::onTriggerExit(Collider& other) {
    if (other.object().name != "Player") return;
    stupped->setActive(false);
}

void DonkeyAttack::stopped() {
    playerMovementRef->setEnabled(false);
    // The stay callback comes once per physics step, so the fixed step is what to subtract: at
    // 0.02 s, 3 seconds take about 150 calls.
    timeLeft -= time().fixedDeltaTime;
    startText->text = wholeSeconds(timeLeft);
    // Exactly 0 still holds the player.
    if (timeLeft >= 0.0f) return;
    playerMovementRef->setEnabled(true);
    startSequence(DisableScript());
}

Sequence DonkeyAttack::DisableScript() {
    co_await wait(kRearm);
    timeLeft = kHold;
}

void DonkeyAttack::describe(Fields<DonkeyAttack>& f) {
    f.ref("playerMovementRef", &DonkeyAttack::playerMovementRef);
    f.value("timeLeft", &DonkeyAttack::timeLeft);
    f.ref("startText", &DonkeyAttack::startText);
    f.ref("stupped", &DonkeyAttack::stupped);
}

} // namespace gk

GK_COMPONENT(DonkeyAttack)
