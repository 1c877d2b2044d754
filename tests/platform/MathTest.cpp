/*
 * Checks the rotation, angle, interpolation and wrapping functions against fixed expected values,
 * mostly from tables of cases. Rotations are compared by the angle between them or by where they
 * send an axis, because q and -q are the same turn and comparing components would tell them apart.
 * Exact equality is kept for results that must be an input or an end value itself, with no
 * rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Math.h"

using namespace engine;

namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectUnitAndFinite(Quat q) {
  // A failed ASSERT leaves only this helper; the calling test goes on with its next check.
  ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
  EXPECT_NEAR(glm::length(q), 1.0f, kTolerance);
}

Quat Yaw(float degrees) {
  return EulerToQuat({0.0f, degrees, 0.0f});
}

}  // namespace

TEST(Math, EulerAnglesTurnAxesTheGameWay) {
  struct Case {
    Vec3 euler;
    Vec3 input;
    Vec3 expected;
  };
  const Case cases[] = {
      {{0, 90, 0}, kForward, kRight},             // yaw turns forward toward right
      {{90, 0, 0}, kForward, -kWorldUp},          // positive pitch points the nose down
      {{0, 0, 90}, kRight, kWorldUp},             // roll turns right toward up
      {{90, 90, 0}, kForward, -kWorldUp},         // pitch is applied before yaw
      {{90, 0, 90}, kRight, kForward},            // roll is applied before pitch
      {{0, -90, 0}, kForward, -kRight},           // negative yaw turns left
      {{0, 180, 0}, kWorldUp, kWorldUp},          // yaw keeps up
      {{0, 0, 0}, Vec3(1, 2, 3), Vec3(1, 2, 3)},  // no angles, no turn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    // The mixed cases pin down the order. For {90, 90, 0}, pitch first sends forward down, where
    // yaw leaves it; yaw first would end at right.
    ExpectNear(EulerToQuat(c.euler) * c.input, c.expected);
  }
}

TEST(Math, EulerAnglesReadBackInRangeAndAsTheSameRotation) {
  struct Case {
    Vec3 euler;
    Vec3 readBack;
  };
  // Whole turns drop out: 725 - 720 = 5 and -370 + 720 = 350. At pitch 90 only yaw minus roll
  // counts, so 30 - 40 = -10 reads as 350; at pitch -90 the sum counts, 30 + 40 = 70.
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{80, 300, 170}, {80, 300, 170}},
      {{300, 135, 270}, {300, 135, 270}},
      {{-10, -20, -30}, {350, 340, 330}},  // negative angles read back in [0, 360)
      {{370, 725, -370}, {10, 5, 350}},
      {{180, 0, 0}, {0, 180, 180}},  // a pitch past vertical reads back as yaw and roll
      // Gimbal lock: yaw and roll share an axis, so the roll reads as 0.
      {{90, 30, 40}, {90, 350, 0}},
      {{-90, 30, 40}, {270, 70, 0}},
      {{90, 0, 0}, {90, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    Quat q = EulerToQuat(c.euler);
    Vec3 readBack = QuatToEuler(q);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(readBack[axis], 0.0f);
      EXPECT_LT(readBack[axis], 360.0f);
      // The difference is taken around the circle, so 359.999 counts as close to 0.
      EXPECT_NEAR(DeltaAngle(readBack[axis], c.readBack[axis]), 0.0f, 1e-2f) << "axis " << axis;
    }
    // Other angles may describe the same turn, so the rotation itself is compared as well.
    EXPECT_NEAR(Angle(EulerToQuat(readBack), q), 0.0f, 1e-2f);
  }
}

TEST(Math, QuatToEulerNeverReadsBackNaNOrNegative) {
  // Hardly-off-identity rotations round to -0 or just below 360; both must stay in range.
  const Quat rotations[] = {EulerToQuat({-1e-6f, -1e-6f, -1e-6f}), Quat(1, 0, 0, 0),
                            EulerToQuat({89.999f, 10, 20}), Quat(2, 0, 0, 0)};
  for (Quat q : rotations) {
    Vec3 euler = QuatToEuler(q);
    for (int axis = 0; axis < 3; ++axis) {
      // A NaN fails both comparisons, so it needs no check of its own.
      EXPECT_GE(euler[axis], 0.0f);
      EXPECT_LT(euler[axis], 360.0f);
    }
  }
}

TEST(Math, LookRotationPointsForwardWithUpAsCloseAsPossible) {
  const Vec3 diagonal = glm::normalize(Vec3(1, 1, 1));
  struct Case {
    Vec3 forward;
    Vec3 up;
    // The given up without its part along forward, normalized. For the diagonal, (0, 1, 0) - (1,
    // 1, 1) / 3 points along (-1, 2, -1).
    Vec3 expectedUp;
  };
  const Case cases[] = {
      {kForward, kWorldUp, kWorldUp},
      {kRight, kWorldUp, kWorldUp},
      {-kRight, kWorldUp, kWorldUp},
      {-kForward, kWorldUp, kWorldUp},
      {kForward * 5.0f, kWorldUp * 3.0f, kWorldUp},  // lengths do not matter
      {kForward, kRight, kRight},                    // an up to the right rolls
      {diagonal, kWorldUp, glm::normalize(Vec3(-1, 2, -1))},
      {Vec3(0, 1, 1), kWorldUp, glm::normalize(Vec3(0, 1, -1))},
      // Looking straight along up has no closest up: it pitches as the shortest turn would.
      {kWorldUp, kWorldUp, -kForward},
      {-kWorldUp, kWorldUp, kForward},
      {kForward, kForward, kWorldUp},
      {-kForward, kForward, kWorldUp},
      {kForward, Vec3(0), kWorldUp},  // no up at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z << " up "
                 << c.up.x << "," << c.up.y << "," << c.up.z);
    Quat q = LookRotation(c.forward, c.up);
    ExpectUnitAndFinite(q);
    // Forward and up together fix a rotation completely, so these two checks leave no roll
    // untested.
    ExpectNear(q * kForward, glm::normalize(c.forward));
    ExpectNear(q * kWorldUp, c.expectedUp);
  }
}

TEST(Math, LookRotationAgreesWithEulerAnglesAndIgnoresZeroForward) {
  EXPECT_NEAR(Angle(LookRotation(kRight), EulerToQuat({0, 90, 0})), 0.0f, kTolerance);
  EXPECT_NEAR(Angle(LookRotation(-kWorldUp), EulerToQuat({90, 0, 0})), 0.0f, kTolerance);
  // A zero vector has no direction, so the result is exactly the identity and not NaN.
  EXPECT_EQ(LookRotation(Vec3(0)), glm::identity<Quat>());
}

TEST(Math, InterpolatedRotationsTakeTheShortPathAndClampT) {
  const Quat identity = glm::identity<Quat>();
  const Quat yaw90 = Yaw(90);
  // -yaw90 is the same rotation written the long way round.
  for (Quat target : {yaw90, -yaw90}) {
    // Halfway, nlerp and slerp agree by symmetry, so both can be held to 45 degrees.
    EXPECT_NEAR(Angle(Nlerp(identity, target, 0.5f), Yaw(45)), 0.0f, kTolerance);
    EXPECT_NEAR(Angle(Slerp(identity, target, 0.5f), Yaw(45)), 0.0f, kTolerance);
  }
  // Slerp turns at a steady rate where nlerp does not.
  EXPECT_NEAR(Angle(Slerp(identity, Yaw(160), 0.25f), Yaw(40)), 0.0f, kTolerance);
  // Away from the middle the angle of nlerp is not t times the whole, so only its length is
  // checked; a plain blend without normalizing would come out shorter than 1.
  ExpectUnitAndFinite(Nlerp(identity, Yaw(160), 0.25f));
  EXPECT_NEAR(Angle(Nlerp(identity, yaw90, 2.0f), yaw90), 0.0f, kTolerance);
  EXPECT_NEAR(Angle(Nlerp(identity, yaw90, -1.0f), identity), 0.0f, kTolerance);
  EXPECT_NEAR(Angle(Slerp(identity, yaw90, 2.0f), yaw90), 0.0f, kTolerance);
  EXPECT_NEAR(Angle(Slerp(identity, yaw90, -1.0f), identity), 0.0f, kTolerance);
}

TEST(Math, AngleBetweenRotations) {
  const Quat q = EulerToQuat({30, 40, 50});
  EXPECT_EQ(Angle(q, q), 0.0f);
  EXPECT_EQ(Angle(q, -q), 0.0f);
  EXPECT_NEAR(Angle(glm::identity<Quat>(), Yaw(90)), 90.0f, kTolerance);
  // A yaw of 270 is 90 the other way, and the smaller angle counts.
  EXPECT_NEAR(Angle(glm::identity<Quat>(), Yaw(270)), 90.0f, kTolerance);
  EXPECT_NEAR(Angle(Yaw(10), Yaw(350)), 20.0f, kTolerance);
  // The cosine of so small an angle rounds to 1 in a float, so an arc cosine would give 0 here.
  EXPECT_NEAR(Angle(Yaw(0.01f), Yaw(0)), 0.01f, 1e-5f);
}

TEST(Math, AngleBetweenVectors) {
  struct Case {
    Vec3 a;
    Vec3 b;
    float expected;
  };
  // A slope of 1e-4 is 1e-4 radians, or 0.0057296 degrees. With a zero vector there is no angle to
  // measure, and the result is 0.
  const Case cases[] = {
      {kRight, kWorldUp, 90},
      {kRight, -kRight, 180},
      {kRight, kRight * 2.0f, 0},
      {kRight, Vec3(1, 1, 0), 45},
      {kRight, Vec3(1, 1e-4f, 0), 0.0057296f},  // nearly parallel stays accurate
      {kRight, Vec3(0), 0},
      {Vec3(0), Vec3(-1, -1, -1), 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Angle(c.a, c.b), c.expected, 1e-5f)
        << "b " << c.b.x << "," << c.b.y << "," << c.b.z;
  }
}

TEST(Math, LerpClampsTAndHitsTheEnds) {
  // Computing a + (b - a) * t can miss b by a rounding error, so the ends are compared exactly.
  EXPECT_EQ(Lerp(0.1f, 0.3f, 1.0f), 0.3f);
  EXPECT_EQ(Lerp(0.1f, 0.3f, 0.0f), 0.1f);
  EXPECT_FLOAT_EQ(Lerp(0, 10, 0.25f), 2.5f);
  EXPECT_EQ(Lerp(0, 10, 2.0f), 10.0f);
  EXPECT_EQ(Lerp(0, 10, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(LerpUnclamped(0, 10, 2.0f), 20.0f);
  EXPECT_FLOAT_EQ(LerpUnclamped(0, 10, -1.0f), -10.0f);
  ExpectNear(Lerp(Vec3(0), Vec3(2, 4, 6), 0.5f), Vec3(1, 2, 3));
  ExpectNear(Lerp(Vec3(0), Vec3(2, 4, 6), 3.0f), Vec3(2, 4, 6));
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
}

TEST(Math, InverseLerp) {
  EXPECT_FLOAT_EQ(InverseLerp(0, 10, 2.5f), 0.25f);
  // The range may run downward: (2.5 - 10) / (0 - 10) = 0.75.
  EXPECT_FLOAT_EQ(InverseLerp(10, 0, 2.5f), 0.75f);
  EXPECT_EQ(InverseLerp(0, 10, 15), 1.0f);
  EXPECT_EQ(InverseLerp(0, 10, -5), 0.0f);
  // An empty range would divide by zero; the result is 0 instead.
  EXPECT_EQ(InverseLerp(2, 2, 5), 0.0f);
}

TEST(Math, MoveTowardsNeverOvershoots) {
  struct Case {
    float current;
    float target;
    float maxDelta;
    float expected;
  };
  // A step of 3 from 9 stops at 10, and a negative step stays put and does not back away from the
  // target.
  const Case cases[] = {
      {0, 10, 3, 3}, {9, 10, 3, 10}, {10, 0, 4, 6}, {-1, -5, 10, -5}, {0, 10, -1, 0}, {2, 2, 1, 2},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected)
        << c.current << " -> " << c.target << " by " << c.maxDelta;
  }
  // The target is 5 away, so a step of 2 covers 2/5 of (3, 4, 0).
  ExpectNear(MoveTowards(Vec3(0), Vec3(3, 4, 0), 2.0f), Vec3(1.2f, 1.6f, 0));
  EXPECT_EQ(MoveTowards(Vec3(0), Vec3(3, 4, 0), 10.0f), Vec3(3, 4, 0));
  // At zero distance there is no direction to normalize, which must not turn the result into NaN.
  EXPECT_EQ(MoveTowards(Vec3(1), Vec3(1), 0.0f), Vec3(1));
  EXPECT_EQ(MoveTowards(Vec3(0), Vec3(3, 4, 0), -1.0f), Vec3(0));
}

TEST(Math, RotateTowardsStepsByAtMostTheGivenAngle) {
  const Quat identity = glm::identity<Quat>();
  EXPECT_NEAR(Angle(RotateTowards(identity, Yaw(90), 30), Yaw(30)), 0.0f, kTolerance);
  // A step larger than the remaining angle returns the target itself, hence the exact comparison.
  EXPECT_EQ(RotateTowards(identity, Yaw(90), 200), Yaw(90));
  EXPECT_EQ(RotateTowards(Yaw(90), Yaw(90), 5), Yaw(90));
  EXPECT_EQ(RotateTowards(identity, Yaw(90), -5), identity);
}

TEST(Math, RepeatAndDeltaAngleWrap) {
  EXPECT_FLOAT_EQ(Repeat(370, 360), 10);
  EXPECT_FLOAT_EQ(Repeat(-10, 360), 350);
  EXPECT_EQ(Repeat(720, 360), 0);
  EXPECT_EQ(Repeat(-1e-6f, 360), 0);  // would round up to 360 itself
  // A length of zero gives 0, where a division by it would not be finite.
  EXPECT_EQ(Repeat(5, 0), 0);
  struct Case {
    float current;
    float target;
    float expected;
  };
  // Results lie above -180 and go up to and including 180, so a half turn reads as +180 both ways.
  // From 0 to 181 it is shorter to go back: 181 - 360 = -179.
  const Case cases[] = {
      {10, 350, -20}, {350, 10, 20}, {0, 180, 180},  {180, 0, 180},
      {0, -180, 180}, {0, 540, 180}, {0, 181, -179}, {-720, 30, 30},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(DeltaAngle(c.current, c.target), c.expected) << c.current << " -> " << c.target;
  }
}
