#pragma once
// The abstract base of every AI character: the settings a designer gives each one in the scene,
// the stats derived from them at scene start, the live hit points and the current state, and the
// reactions to damage and death that a controller may override.
//
// Damage arrives as the message "ReceiveDamage" (one number). Alive, the character is stunned
// in STATE_DAME and fires "isDamaged"; at 0 hit points or below it is dead in STATE_DEAD with
// "isDead" set. The scene ends the reactions: `ResumeFromDamage` back to idle, `CharacterDead`
// removes the character. Nothing in the character's own code calls either.

#include "engine/AnimationController.h"
#include "engine/Component.h"
#include "monsters/CharacterStats.h"

#include <memory>
#include <string>
#include <vector>

namespace gk {

class Character : public Component {
public:
    struct CharacterStates {
        static constexpr int STATE_IDLE = 0;   // nothing to do
        static constexpr int STATE_DAME = 1;   // hit, waiting for the damage reaction to end
        static constexpr int STATE_ATTACK = 2; // attacking the target
        static constexpr int STATE_FOLLOW = 3; // moving towards the target
        static constexpr int STATE_PATROL = 4; // patrolling
        static constexpr int STATE_GUARD = 5;  // guarding (no controller sets it)
        static constexpr int STATE_DEAD = 6;   // dead, waiting to be removed
    };

    float m_StatsMultiplier = 1.75f;            // multiplier for the damage values; default 1.75
    int m_Strength = 3;                         // hit points and physical damage; default 3
    int m_Intelligence = 3;                     // hit points and mental damage; default 3
    int m_Faith = 3;                            // hit points and spiritual damage; default 3
    float m_DetectionRadius = 20.0f;            // metres within which it detects enemies; default 20
    float m_AttackRange = 7.0f;                 // metres: greatest distance at which it attacks; default 7
    float m_DamageAngle = 90.0f;                // degrees, full width of the cone an attack hits; default 90
    bool canAttack = true;                      // whether it attacks at all; default true
    std::vector<std::string> enemyTags;         // tags it treats as enemies; default none
    std::vector<Ref<SceneObject>> patrolPoints; // points to patrol, each tagged "PatrolPoint"
    bool patrolInOrder = true;                  // list order; false: each next point at random; default true
    bool isPatrolling = false;                  // patrol instead of idling; default false

    std::unique_ptr<CharacterStats> stats;           // derived at scene start
    Ref<AnimationController> anim;                   // set by the controller; empty: no animation
    float HitPoints = 0.0f;                          // live hit points, from the stats
    float MovementSpeed = 0.0f;                      // from the stats
    float Damage = 0.0f;                             // damage dealt per hit, the stats' attack damage
    bool IsStunned = false;                          // hit, until the damage reaction ends
    int CURRENT_STATE = CharacterStates::STATE_IDLE; // one of CharacterStates

    // Scene-start set-up: the stats, the copied reach settings and the live values.
    void start() override;
    virtual void ReceiveDamage(float damage);
    virtual void ResumeFromDamage();
    virtual void CharacterDead();

protected:
    Character() = default;

    // The settings and reactions every character shares, for each controller's `describe`.
    template <class T> static void describeCharacter(Fields<T>& f) {
        f.value("m_StatsMultiplier", &T::m_StatsMultiplier);
        f.value("m_Strength", &T::m_Strength);
        f.value("m_Intelligence", &T::m_Intelligence);
        f.value("m_Faith", &T::m_Faith);
        f.value("m_DetectionRadius", &T::m_DetectionRadius);
        f.value("m_AttackRange", &T::m_AttackRange);
        f.value("m_DamageAngle", &T::m_DamageAngle);
        f.value("canAttack", &T::canAttack);
        f.value("enemyTags", &T::enemyTags);
        f.refs("patrolPoints", &T::patrolPoints);
        f.value("patrolInOrder", &T::patrolInOrder);
        f.value("isPatrolling", &T::isPatrolling);
        f.handler("ReceiveDamage", static_cast<void (T::*)(float)>(&T::ReceiveDamage));
        f.handler("ResumeFromDamage", static_cast<void (T::*)()>(&T::ResumeFromDamage));
        f.handler("CharacterDead", static_cast<void (T::*)()>(&T::CharacterDead));
    }
};

} // namespace gk
