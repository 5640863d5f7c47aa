#pragma once
// Vectors compared within a tolerance, axis by axis, for the maths and transform tests.

#include "engine/Math.h"

#include <gtest/gtest.h>

namespace gk::test {

inline void expectNear(const vec3& a, const vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace gk::test
