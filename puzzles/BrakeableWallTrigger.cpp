#include "puzzles/BrakeableWallTrigger.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

std::array<Ref<RigidBody>*, 9> BrakeableWallTrigger::tiles() {
    return {&tile1, &tile2, &tile3, &tile4, &tile5, &tile6, &tile7, &tile8, &tile9};
}

void BrakeableWallTrigger::hold(int held) {
    auto all = tiles();
    for (int i = 0; i < 9; ++i) {
        RigidBody& tile = **all[i];
        bool letGo = i >= held && tile.isKinematic;
        tile.setKinematic(i < held);
        if (letGo) tile.setVelocity(transform().forward() * knockSpeed);
    }
}

void BrakeableWallTrigger::onTriggerEnter(Collider& other) {
    if (other.object().name != "Player" || broken) return;
    if (hammer) {
        text->setActive(false);
        brokeBtn->setActive(true);
        return;
    }
    brokeBtn->setActive(false);
    text->setActive(true);
}

void BrakeableWallTrigger::onTriggerExit(Collider& other) {
    if (other.object().name != "Player") return;
    brokeBtn->setActive(false);
    text->setActive(false);
}

// Every tile is set once a frame, to the state the step leaves it in: a broken wall's tiles are
// never held for a moment on the way, which would stop them where they are every frame.
void BrakeableWallTrigger::update() {
    hammer = fact::caseHammer.in(store());
    broken = fact::wallBroken.in(store());
    if (broken) {
        hold(0);
        return;
    }
    // A count outside 0..8 (nine, or one the scene set) holds the whole wall.
    hold(titlesLeft >= 0 && titlesLeft <= 8 ? titlesLeft : 9);
    if (titlesLeft > 0) return;
    fact::wallBroken.save(store());
    brokeBtn->setActive(false);
}

void BrakeableWallTrigger::brokeTitle() { --titlesLeft; }

void BrakeableWallTrigger::describe(Fields<BrakeableWallTrigger>& f) {
    f.value("hammer", &BrakeableWallTrigger::hammer);
    f.value("broken", &BrakeableWallTrigger::broken);
    f.ref("brokeBtn", &BrakeableWallTrigger::brokeBtn);
    f.ref("text", &BrakeableWallTrigger::text);
    f.value("titlesLeft", &BrakeableWallTrigger::titlesLeft);
    f.ref("tile1", &BrakeableWallTrigger::tile1);
    f.ref("tile2", &BrakeableWallTrigger::tile2);
    f.ref("tile3", &BrakeableWallTrigger::tile3);
    f.ref("tile4", &BrakeableWallTrigger::tile4);
    f.ref("tile5", &BrakeableWallTrigger::tile5);
    f.ref("tile6", &BrakeableWallTrigger::tile6);
    f.ref("tile7", &BrakeableWallTrigger::tile7);
    f.ref("tile8", &BrakeableWallTrigger::tile8);
    f.ref("tile9", &BrakeableWallTrigger::tile9);
    f.value("knockSpeed", &BrakeableWallTrigger::knockSpeed);
    f.handler("brokeTitle", &BrakeableWallTrigger::brokeTitle);
}

} // namespace gk

GK_COMPONENT(BrakeableWallTrigger)
