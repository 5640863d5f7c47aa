#pragma once
// The ready-to-place AI character: each frame it scans a sphere of `m_DetectionRadius` for
// colliders tagged as enemies, turns towards the match, walks to it and plays its attack when at
// most `m_AttackRange` away. Patrolling, it walks from patrol point to patrol point (a point
// counts as reached when its collider starts touching the character's; in random order the next
// is never the one just reached) and breaks off to chase an enemy, playing its alert sound once
// per pursuit.
//
// `Attack()` deals the damage and is the scene's to call (the attack animation's relay): a sphere
// sweep along the facing hits each collider tagged "Player" within half of `m_DamageAngle` with
// the message "ReceiveDamage". Every movement is a direct step of 4 m/s along the facing, pitch
// included; no navigation, no physics forces.

#include "engine/Audio.h"
#include "monsters/Character.h"

namespace gk {

class BasicAIController : public Character {
public:
    static constexpr float kMoveSpeed = 4.0f; // metres per second of every movement
    static constexpr float kTurnRate = 12.0f; // look-at interpolation per second (capped at 1)

    Ref<AudioSource> source;       // the own object's alert sound, found at set-up
    Ref<SceneObject> Target;       // the enemy pursued; the last match of the last scan
    bool enemyFound = false;       // whether the last scan found an enemy
    int patrolCount = 0;           // index of the current point in patrolPoints
    bool pointReached = false;     // the current point has been touched
    Ref<SceneObject> patrolTarget; // the current patrol point
    bool played = false;           // the alert sound was started for this pursuit

    void start() override;
    void update() override;
    void onCollisionEnter(Collision& collision) override;

    void ReceiveDamage(float damage) override;
    void ResumeFromDamage() override;
    void CharacterDead() override;
    void Attack();

    static void describe(Fields<BasicAIController>& f);

private:
    void scan();
    void follow();
    void patrol();
    void patrolFollow();
    int otherPoint(int count) const;
    void lookAt(const SceneObject& other);
    void moveForward();
    float distanceToTarget() const;
};

} // namespace gk
