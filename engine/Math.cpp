/*
 * Converts between rotations and degree angles, turns and moves values by bounded steps, and draws
 * random numbers. The rotation helpers build on one another: a bounded turn measures its angle
 * first, then slerps by the matching share. The random functions share one generator, so an extra
 * draw anywhere shifts what later callers get.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace gk {

namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 g(12345);
    return g;
}

float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative remainder plus 360 rounds to 360 itself, which has to become 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

} // namespace

quat euler(const vec3& degrees) {
    vec3 r = glm::radians(degrees);
    quat qx = glm::angleAxis(r.x, kRight);
    quat qy = glm::angleAxis(r.y, kUp);
    quat qz = glm::angleAxis(r.z, kForward);
    // The rightmost turn applies first: roll, then pitch, then yaw.
    return qy * qx * qz;
}

vec3 eulerAngles(const quat& q) {
    // Inverse of yaw · pitch · roll: read pitch from the rotated forward's height.
    vec3 f = q * kForward;
    vec3 u = q * kUp;
    // Rounding can push the height just past 1, where asin gives NaN.
    float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
    float yaw = std::atan2(f.x, f.z);
    // Roll: angle of the rotated up against the up the same yaw and pitch would give.
    quat noRoll = glm::angleAxis(yaw, kUp) * glm::angleAxis(pitch, kRight);
    vec3 u0 = noRoll * kUp;
    vec3 r0 = noRoll * kRight;
    // A positive roll tips up away from right, hence the minus sign.
    float roll = std::atan2(-glm::dot(u, r0), glm::dot(u, u0));
    return vec3(wrap360(glm::degrees(pitch)), wrap360(glm::degrees(yaw)), wrap360(glm::degrees(roll)));
}

quat lookRotation(const vec3& forward, const vec3& up) {
    if (glm::length(forward) < 1e-6f) return quat(1, 0, 0, 0);
    vec3 f = glm::normalize(forward);
    vec3 r = glm::cross(up, f);
    // With up along forward the cross product vanishes, so another axis steps in: world up, or
    // right when forward is nearly vertical.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kRight, f);
    r = glm::normalize(r);
    vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

quat slerp(const quat& a, const quat& b, float t) { return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

float angleBetween(const quat& a, const quat& b) {
    // From the difference rotation: atan2 stays exact for small angles, where acos does not.
    quat d = glm::inverse(a) * b;
    // q and -q are the same rotation; the absolute w picks the shorter turn, 0..180.
    return glm::degrees(2.0f * std::atan2(glm::length(vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

quat rotateTowards(const quat& from, const quat& to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle <= maxDegrees) return to;
    // Of a 90 degree turn with a limit of 30, a third is made.
    return slerp(from, to, maxDegrees / angle);
}

float angleBetween(const vec3& a, const vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

bool approximately(float a, float b) {
    float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

vec3 moveTowards(const vec3& from, const vec3& to, float maxDistance) {
    vec3 d = to - from;
    float len = glm::length(d);
    if (len <= maxDistance || len < 1e-9f) return to;
    return from + d / len * maxDistance;
}

void Random::seed(std::uint64_t s) { generator().seed(s); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both its ends, hence max - 1.
    return std::uniform_int_distribution<int>(min, max - 1)(generator());
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(generator());
}

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator()); }

vec3 Random::insideUnitSphere() {
    for (;;) {
        vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        // Points of the cube outside the sphere are thrown away, which keeps the density even;
        // about half the tries succeed.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

} // namespace gk
