/*
 * Senses and moves the monster in a fixed order: update() first acts on the Target and facing left
 * by the previous frame's scan(), and scan() then refreshes both. Off patrol the state runs from
 * idle to follow to attack, and Attack(), registered as a handler, sets it back to idle so that
 * the next scan() can start following again. On patrol update() sets STATE_PATROL every frame, and
 * whether Target is set decides between walking the points and chasing. Arrival at a point passes
 * through pointReached, which onCollisionEnter() sets and the next patrol() consumes.
 */
#include "monsters/BasicAIController.h"

#include "engine/Collider.h"
#include "engine/EngineApi.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/PhysicsWorld.h"
#include "engine/Registry.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gk {

using States = Character::CharacterStates;

namespace {

// Degrees between two directions in double precision, so the cone's edge falls where the
// positions put it.
double degreesBetween(const vec3& a, const vec3& b) {
    // The arctangent of cross length and dot product needs no normalised input: directions along x
    // and z give atan2(1, 0), which is 90 degrees, and a zero vector gives 0.
    glm::dvec3 da(a), db(b);
    return glm::degrees(std::atan2(glm::length(glm::cross(da, db)), glm::dot(da, db)));
}

} // namespace

void BasicAIController::start() {
    // The base set-up fills in the hit points and the Damage that Attack() sends.
    Character::start();
    source = object().getRef<AudioSource>();
    anim = object().getRef<AnimationController>();
}

void BasicAIController::update() {
    if (isPatrolling) {
        CURRENT_STATE = States::STATE_PATROL;
        patrol();
        scan();
        return;
    }
    switch (CURRENT_STATE) {
        case States::STATE_DAME:
        // Returning before scan() matters: with no enemy around, scan() would set the state to
        // idle and cut the reaction or the death short.
        case States::STATE_DEAD: return;
        case States::STATE_FOLLOW: follow(); break;
        // Patrolling has been switched off. Idle is the only state that scan() turns into
        // following.
        case States::STATE_PATROL: CURRENT_STATE = States::STATE_IDLE; break;
        default: break;
    }
    scan();
}

void BasicAIController::scan() {
    std::vector<Collider*> found = engine().physics().overlapSphere(transform().position(), m_DetectionRadius);
    enemyFound = false;
    for (Collider* c : found) {
        SceneObject& other = c->object();
        if (std::find(enemyTags.begin(), enemyTags.end(), other.tag) == enemyTags.end()) continue;
        Target = other.ref();
        lookAt(other);
        if (CURRENT_STATE == States::STATE_IDLE) CURRENT_STATE = States::STATE_FOLLOW;
        enemyFound = true;
    }
    if (enemyFound) return;
    Target = Ref<SceneObject>();
    // Losing every enemy rearms the alert sound for the next pursuit.
    played = false;
    // On patrol the animation flags are left to patrol(), which sets them again when it next
    // walks.
    if (CURRENT_STATE == States::STATE_PATROL) return;
    CURRENT_STATE = States::STATE_IDLE;
    anim->setBool("isRunning", false);
    anim->setBool("isAttacking", false);
}

void BasicAIController::follow() {
    if (!Target) return;
    log().info("Following Target...");
    if (distanceToTarget() <= m_AttackRange) {
        if (!canAttack) return;
        log().info("Attacking...");
        CURRENT_STATE = States::STATE_ATTACK;
        anim->setBool("isRunning", false);
        anim->setBool("isAttacking", true);
        lookAt(*Target);
        return;
    }
    log().info("Following...");
    // The step follows the facing that scan() turned towards the enemy; nothing in this method
    // turns before moving.
    moveForward();
    anim->setBool("isRunning", true);
    anim->setBool("isAttacking", false);
}

void BasicAIController::patrol() {
    if (pointReached) {
        pointReached = false;
        int count = static_cast<int>(patrolPoints.size());
        // In list order three points run 0, 1, 2, 0. Walking resumes on the next frame.
        patrolCount = patrolInOrder ? (patrolCount + 1 >= count ? 0 : patrolCount + 1) : otherPoint(count);
        return;
    }
    if (Target) {
        anim->setBool("isWalking", false);
        patrolFollow();
        return;
    }
    anim->setBool("isRunning", false);
    anim->setBool("isWalking", true);
    anim->setBool("isAttacking", false);
    // With no points the guard walks nowhere.
    if (patrolCount < 0 || patrolCount >= static_cast<int>(patrolPoints.size())) return;
    patrolTarget = patrolPoints[patrolCount];
    lookAt(*patrolTarget);
    moveForward();
}

// A random post other than the one just reached: picked again, the post still touched would
// never count as reached anew and the guard would circle it for good.
int BasicAIController::otherPoint(int count) const {
    if (count < 2) return Random::range(0, count);
    // Draws from one slot fewer, then shifts picks at or above the current index up by one, which
    // skips that index. With 5 points and index 2, draws of 2 and 3 become 3 and 4.
    int pick = Random::range(0, count - 1);
    return pick >= patrolCount ? pick + 1 : pick;
}

void BasicAIController::patrolFollow() {
    if (!source->isPlaying() && !played) {
        source->play();
        played = true;
    }
    if (!Target) return;
    if (distanceToTarget() <= m_AttackRange) {
        lookAt(*Target);
        if (!canAttack) return;
        anim->setBool("isRunning", false);
        anim->setBool("isAttacking", true);
        return;
    }
    moveForward();
    anim->setBool("isRunning", true);
    anim->setBool("isAttacking", false);
}

// The direction is not flattened: the character pitches towards what stands above or below it.
void BasicAIController::lookAt(const SceneObject& other) {
    vec3 direction = other.transform().position() - transform().position();
    // Two objects at the same position give no direction to turn to, so the facing stays.
    if (glm::length(direction) <= 0.0f) return;
    // A frame of 0.05 s covers 0.6 of the remaining turn; from 1/12 s upwards the cap completes it
    // without overshooting.
    float t = std::min(1.0f, kTurnRate * time().deltaTime);
    transform().setRotation(slerp(transform().rotation(), lookRotation(direction, kUp), t));
}

void BasicAIController::moveForward() {
    transform().setPosition(transform().position() + transform().forward() * (kMoveSpeed * time().deltaTime));
}

float BasicAIController::distanceToTarget() const {
    // Target must be set here; the callers check it first.
    return glm::distance(transform().position(), Target->transform().position());
}

void BasicAIController::onCollisionEnter(Collision& collision) {
    if (CURRENT_STATE != States::STATE_PATROL) return;
    SceneObject& other = collision.collider.object();
    if (other.tag != "PatrolPoint" || !patrolTarget) return;
    // Only the point being walked to counts, and it is recognised by name, so points that share a
    // name are interchangeable here.
    if (other.name == patrolTarget->name) pointReached = true;
}

void BasicAIController::ReceiveDamage(float damage) { Character::ReceiveDamage(damage); }

void BasicAIController::ResumeFromDamage() {
    CURRENT_STATE = States::STATE_IDLE;
    IsStunned = false;
}

void BasicAIController::CharacterDead() { Character::CharacterDead(); }

void BasicAIController::Attack() {
    if (CURRENT_STATE == States::STATE_ATTACK || CURRENT_STATE == States::STATE_PATROL) {
        vec3 origin = transform().position();
        vec3 facing = transform().forward();
        auto hits =
            engine().physics().sphereCastAll(origin, m_AttackRange, facing, std::numeric_limits<float>::infinity());
        for (const Hit& hit : hits) {
            SceneObject& other = hit.collider->object();
            double angle = degreesBetween(other.transform().position() - origin, facing);
            // The sweep has no length limit, so the angle and range tests narrow its hits. A
            // m_DamageAngle of 90 accepts up to 45 degrees either side of the facing.
            if (other.tag != "Player" || angle > m_DamageAngle * 0.5 || !Target) continue;
            if (distanceToTarget() > m_AttackRange) continue;
            other.sendMessage("ReceiveDamage", Damage);
        }
    } else {
        anim->setBool("isAttacking", false);
    }
    if (CURRENT_STATE != States::STATE_PATROL) CURRENT_STATE = States::STATE_IDLE;
}

void BasicAIController::describe(Fields<BasicAIController>& f) {
    describeCharacter(f);
    f.handler("Attack", &BasicAIController::Attack);
}

} // namespace gk

GK_COMPONENT(BasicAIController)
