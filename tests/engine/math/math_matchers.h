/*
 * Supplies tolerant comparisons for vectors, rotations and Euler angles, using non-fatal
 * expectations so that one call can report several differing components.
 */
#pragma once
// Comparisons with tolerance for the maths tests.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/types.h"

namespace engine::math {

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

inline void ExpectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
}

// q and -q are the same rotation.
inline void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected,
                               float tolerance = 1e-4f) {
    // The dot product of unit quaternions is the cosine of half the angle between them, and the
    // absolute value merges q with -q. The default tolerance of 1e-4 therefore admits a difference
    // of about 1.6 degrees.
    float d = std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected)));
    EXPECT_NEAR(d, 1.f, tolerance) << "rotations differ: (" << actual.w << ", " << actual.x << ", "
                                   << actual.y << ", " << actual.z << ") vs (" << expected.w << ", "
                                   << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Each angle equal modulo 360.
inline void ExpectAnglesNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    for (int i = 0; i < 3; ++i) {
        // The remainder is taken to the nearest multiple of 360, so 359.99 against 0 gives -0.01,
        // where fmod would leave 359.99.
        float d = std::remainder(actual[i] - expected[i], 360.f);
        EXPECT_NEAR(d, 0.f, tolerance) << "angle " << i << ": " << actual[i] << " vs " << expected[i];
    }
}

}  // namespace engine::math
