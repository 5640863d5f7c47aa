#pragma once
// Maths in the game's convention: X right, Y up, Z forward (left-handed), angles in degrees,
// positive yaw turns right, positive pitch looks down, Euler angles compose yaw · pitch · roll.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace gk {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

inline constexpr vec3 kRight{1, 0, 0};
inline constexpr vec3 kUp{0, 1, 0};
inline constexpr vec3 kForward{0, 0, 1};

// Rotation from Euler angles in degrees (pitch about x, yaw about y, roll about z).
quat euler(const vec3& degrees);
inline quat euler(float pitch, float yaw, float roll) { return euler(vec3(pitch, yaw, roll)); }
// Euler angles in degrees of a rotation, each in [0, 360).
vec3 eulerAngles(const quat& q);
// Rotation turning +z to `forward` with +y as near `up` as it can.
quat lookRotation(const vec3& forward, const vec3& up = kUp);
quat slerp(const quat& a, const quat& b, float t);
// Turns `from` towards `to` by at most `maxDegrees`.
quat rotateTowards(const quat& from, const quat& to, float maxDegrees);
// Angle between two vectors in degrees, 0..180.
float angleBetween(const vec3& a, const vec3& b);
float angleBetween(const quat& a, const quat& b);
vec3 moveTowards(const vec3& from, const vec3& to, float maxDistance);
// Equal within a millionth of the larger size, or within eight times the smallest positive
// float near zero: in practice only an exact 0 is approximately 0.
bool approximately(float a, float b);

// The game's random numbers: one seeded generator for a run, so scenarios repeat.
class Random {
public:
    static void seed(std::uint64_t s);
    // Uniform integer in [min, max); returns min when max <= min.
    static int range(int min, int max);
    // Uniform float in [min, max].
    static float range(float min, float max);
    static vec3 insideUnitSphere();
    static float value(); // [0, 1)
};

} // namespace gk
