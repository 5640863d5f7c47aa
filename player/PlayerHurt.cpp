/*
 * Answers a hit by writing the fields that the flash and the shake run on.
 */
#include "player/PlayerHurt.h"

#include "engine/Input.h"
#include "engine/Registry.h"

namespace gk {

void PlayerHurt::ReceiveDamage(float) {
    ++hits;
    input().vibrate();
    // Assigned, not added: a second hit 0.2 s later restores the budget to 0.35 instead of raising
    // it to 0.5.
    shake->shakeDuration = shakeSeconds;
    flash->fadeBalance = flashOpacity;
    flash->fadeState = FadeState::Out;
}

void PlayerHurt::describe(Fields<PlayerHurt>& f) {
    f.ref("flash", &PlayerHurt::flash);
    f.ref("shake", &PlayerHurt::shake);
    f.value("flashOpacity", &PlayerHurt::flashOpacity);
    f.value("shakeSeconds", &PlayerHurt::shakeSeconds);
    f.value("hits", &PlayerHurt::hits);
    f.handler("ReceiveDamage", &PlayerHurt::ReceiveDamage);
}

} // namespace gk

GK_COMPONENT(PlayerHurt)
