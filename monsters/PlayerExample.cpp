/*
 * Alerts monsters by two routes that both end in AIExample::OnAware(): a noise, which searches a
 * sphere on chosen layers, and contact, which goes by tag. start() finds the audio source that
 * Fire() plays through, so it has to run first.
 */
#include "monsters/PlayerExample.h"

#include "engine/Collider.h"
#include "engine/EngineApi.h"
#include "engine/Input.h"
#include "engine/PhysicsWorld.h"
#include "engine/Registry.h"
#include "monsters/AIExample.h"

namespace gk {

void PlayerExample::start() { audioSource = object().getRef<AudioSource>(); }

void PlayerExample::update() {
    if (input().primaryPointerDown()) Fire();
}

void PlayerExample::Fire() {
    audioSource->playOneShot(shootSound);
    unsigned mask = layerMask();
    // Without a valid layer the shot is still heard, but the search is skipped.
    if (mask == 0) return;
    for (Collider* c : engine().physics().overlapSphere(transform().position(), soundIntensity, mask)) {
        if (auto* ai = c->object().getComponent<AIExample>()) ai->OnAware();
    }
}

void PlayerExample::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Zombie") return;
    if (auto* ai = other.object().getComponent<AIExample>()) ai->OnAware();
}

unsigned PlayerExample::layerMask() const {
    // Layers 1 and 3 give 2 + 8 = 10. Numbers outside 0..31 are dropped, as shifting by them would
    // be undefined.
    unsigned mask = 0;
    for (int layer : zombieLayer)
        if (layer >= 0 && layer < 32) mask |= 1u << layer;
    return mask;
}

void PlayerExample::describe(Fields<PlayerExample>& f) {
    f.value("shootSound", &PlayerExample::shootSound);
    f.value("soundIntensity", &PlayerExample::soundIntensity);
    f.value("zombieLayer", &PlayerExample::zombieLayer);
    f.handler("Fire", &PlayerExample::Fire);
}

} // namespace gk

GK_COMPONENT(PlayerExample)
