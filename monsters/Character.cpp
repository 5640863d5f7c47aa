/*
 * Derives the live combat values from the settings at start, then applies hits to them and records
 * the resulting state for the controller.
 */
#include "monsters/Character.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace gk {

void Character::start() {
    stats = std::make_unique<CharacterStats>(m_StatsMultiplier, m_Strength, m_Intelligence, m_Faith);
    stats->DetectionRadius(m_DetectionRadius);
    stats->AttackRange(m_AttackRange);
    stats->DamageAngle(m_DamageAngle);
    HitPoints = stats->HitPoints();
    Damage = stats->AttackDamage();
    MovementSpeed = stats->MovementSpeed();
}

void Character::ReceiveDamage(float damage) {
    IsStunned = true;
    // With the default attributes 27 hit points meet hits of 15.75: the first leaves 11.25, the
    // second would go below zero and so kills.
    if (HitPoints - damage <= 0.0f) {
        HitPoints = 0.0f;
        if (anim) anim->setBool("isDead", true);
        CURRENT_STATE = CharacterStates::STATE_DEAD;
        return;
    }
    HitPoints -= damage;
    if (anim) anim->setTrigger("isDamaged");
    CURRENT_STATE = CharacterStates::STATE_DAME;
}

void Character::ResumeFromDamage() {
    CURRENT_STATE = CharacterStates::STATE_IDLE;
    IsStunned = false;
}

void Character::CharacterDead() { scene().destroy(object()); }

} // namespace gk
