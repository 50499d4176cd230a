/*
 * Checks the rotation, interpolation and random helpers against values worked out by hand.
 * Orientations are built from Euler angles in degrees and compared either by where they send a
 * direction or by the angle left between them, so different spellings of one turn still match. The
 * random sources have fixed seeds, so a failure repeats.
 */
#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/math/random.h"

namespace engine {
namespace {

bool IsFiniteUnit(Quat q) { return IsFinite(q) && std::abs(glm::length(q) - 1) < 1e-4; }

void ExpectSameTurn(Quat a, Quat b) { EXPECT_LT(Angle(a, b), 0.01) << "angle " << Angle(a, b); }

TEST(Space, AYawOfNinetyFacesPlusX) {
  EXPECT_LT(Distance(Euler(0, 90, 0) * kForward, kRight), 1e-5);
  EXPECT_LT(Distance(Euler(-90, 0, 0) * kForward, kUp), 1e-5) << "a negative pitch looks up";
}

TEST(Space, EulerAnglesReadBackAsTheyWereWritten) {
  // The pitches lie within ninety of level (300 counts as -60), so the numbers themselves must
  // come back, not just the same turn.
  const Vec3 cases[] = {{0, 180, 0}, {0, 90, 0}, {30, 200, 45}, {80, 10, 350}, {300, 0, 0}, {0, 0, 180}, {10, 359, 1}};
  for (const Vec3& angles : cases) {
    SCOPED_TRACE(testing::Message() << angles.x << ", " << angles.y << ", " << angles.z);
    const Vec3 read = EulerAngles(Euler(angles));
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(read[axis], 0);
      EXPECT_LT(read[axis], 360);
      // The difference is taken round the circle, so reading 359.995 for a written 0 passes.
      EXPECT_NEAR(DeltaAngle(read[axis], angles[axis]), 0, 0.01);
    }
  }
}

TEST(Space, EulerAnglesKeepThePitchWithinNinetyOfLevel) {
  const Quat flipped = Euler(0, 0, 180) * Euler(0, 180, 0);  // The same turn as a pitch of 180.
  // A pitch of 120 equals a pitch of 60 with yaw and roll both turned by 180, so the pitch read
  // differs from the one written.
  const Vec3 read = EulerAngles(Euler(120, 0, 0));
  EXPECT_TRUE(read.x <= 90 || read.x >= 270);
  ExpectSameTurn(Euler(read), Euler(120, 0, 0));
  ExpectSameTurn(Euler(EulerAngles(flipped)), flipped);
  // Looking straight up, yaw and roll turn about the same line, so how the 40 is split between
  // them is open and the whole turn is compared.
  const Vec3 straightUp = EulerAngles(Euler(-90, 40, 0));
  EXPECT_NEAR(straightUp.x, 270, 0.01);
  ExpectSameTurn(Euler(straightUp), Euler(-90, 40, 0));
}

TEST(Space, DegenerateInputsGiveNoNaN) {
  EXPECT_EQ(Normalized(Vec3(1e-20f)), Vec3());
  EXPECT_EQ(Normalized(Vec2(0)), Vec2());
  EXPECT_EQ(Normalized(Quat(0, 0, 0, 0)), Quat());
  EXPECT_EQ(LookRotation(Vec3()), Quat());

  const Quat up = LookRotation(kUp);
  EXPECT_TRUE(IsFiniteUnit(up));
  EXPECT_LT(Distance(up * kForward, kUp), 1e-5);
  const Quat down = LookRotation(-kUp, kUp);
  EXPECT_LT(Distance(down * kForward, -kUp), 1e-5);

  // For opposite directions many half turns fit; the axis column fixes which one is expected, up
  // for level vectors and right for vertical ones.
  const struct {
    Vec3 From, To, Axis;
  } opposites[] = {{kRight, -kRight, kUp}, {-kRight, kRight, kUp}, {kForward, -kForward, kUp}, {kUp, -kUp, kRight}};
  for (const auto& c : opposites) {
    const Quat turn = FromToRotation(c.From, c.To);
    EXPECT_TRUE(IsFiniteUnit(turn));
    EXPECT_LT(Distance(turn * c.From, c.To), 1e-5);
    EXPECT_LT(Distance(turn * c.Axis, c.Axis), 1e-5) << "turns about the expected axis";
  }
  EXPECT_TRUE(IsFiniteUnit(FromToRotation(Vec3(), kUp)));
  EXPECT_TRUE(IsFinite(Vec3(Angle(Vec3(), kUp))));
  EXPECT_EQ(InverseLerp(2, 2, 2), 0);
  EXPECT_EQ(SafeDivide(Vec3(1), Vec3(0, 2, 0)), Vec3(0, 0.5f, 0));
}

TEST(Space, InterpolationClampsUnlessTheNameSaysOtherwise) {
  EXPECT_EQ(Lerp(0, 10, 1.5f), 10);
  EXPECT_EQ(LerpUnclamped(0, 10, 1.5f), 15);
  EXPECT_EQ(Lerp(Vec3(0), Vec3(2), -1), Vec3(0));
  ExpectSameTurn(Slerp(Quat(), Euler(0, 90, 0), 2), Euler(0, 90, 0));
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  RandomSource a(7), b(7), c(8);
  std::vector<uint32_t> first, second, third;
  for (int i = 0; i < 50; ++i) {
    first.push_back(a.Next());
    second.push_back(b.Next());
    third.push_back(c.Next());
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first, third);
}

TEST(Random, IntegerRangesExcludeTheTop) {
  RandomSource dice(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(dice.Range(-2, 3));
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(dice.Range(4, 5), 4);
  // An empty or reversed range gives its first argument back.
  EXPECT_EQ(dice.Range(5, 5), 5);
  EXPECT_EQ(dice.Range(5, 1), 5);
  for (int i = 0; i < 1000; ++i) {
    const float value = dice.Value();
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 1);
  }
  // The width of this range, 2^32 - 1, does not fit in an int, so a plain int subtraction would
  // overflow.
  const int extreme = dice.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(extreme, std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace engine
