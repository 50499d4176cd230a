/*
 * Pure vector and number helpers are checked against hand-worked values. There is no world or
 * shared state, so each case stands alone. Most of them concern edges: segments without length,
 * ranges without width, ties and empty lists.
 */
#include "frame/utils/geometry.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

void ExpectNear(Vec3 found, Vec3 wanted) {
  EXPECT_NEAR(found.x, wanted.x, 1e-5f);
  EXPECT_NEAR(found.y, wanted.y, 1e-5f);
  EXPECT_NEAR(found.z, wanted.z, 1e-5f);
}

TEST(Geometry, NearestPointOnASegmentStaysOnIt) {
  // In order: a segment without length yields its origin, points beyond either end are clamped to
  // that end, and a point alongside is projected, (1, 7, 0) to (1, 0, 0).
  const struct {
    Vec3 Origin, End, Point, Wanted;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {3, 4, 5}, {0, 0, 0}},
      {{0, 0, 0}, {2, 0, 0}, {5, 1, 0}, {2, 0, 0}},
      {{0, 0, 0}, {2, 0, 0}, {-5, 1, 0}, {0, 0, 0}},
      {{0, 0, 0}, {2, 0, 0}, {1, 7, 0}, {1, 0, 0}},
  };
  for (const auto& test : cases) ExpectNear(FindNearestPointOnLine(test.Origin, test.End, test.Point), test.Wanted);
}

TEST(Geometry, OrthogonalVectors) {
  ExpectNear(OrthogonalVector({0, 1, 0}), {0, 0, -1});
  ExpectNear(OrthogonalVector({0, 0, 1}), {0, 1, 0});
  ExpectNear(OrthogonalVector({1, 0, 0}), {0, 0, 1});
  ExpectNear(OrthogonalVector({0, 0, 0}), {0, 0, 0});
  const Vec3 v(0.3f, -2, 5);
  EXPECT_NEAR(glm::dot(OrthogonalVector(v), v), 0, 1e-5f);
}

TEST(Geometry, DistancesRangesAndSteps) {
  EXPECT_FLOAT_EQ(FastSqrDist({0, 0, 0}, {1, 1, 1}), 3);
  // Despite its name this sums absolute differences: 2 + 4 + 0.5 = 6.5, where squares would give
  // 20.25.
  EXPECT_FLOAT_EQ(FastSqrDist({1, -2, 0}, {-1, 2, 0.5f}), 6.5f);
  // A range without width gives 0, and its inverse 1, whatever the input.
  for (const float x : {-10.0f, 5.0f, 10.0f}) {
    EXPECT_EQ(NormalizeInput(5, 5, x), 0);
    EXPECT_EQ(InverseNormalizeInput(5, 5, x), 1);
  }
  EXPECT_FLOAT_EQ(NormalizeInput(0, 4, 1), 0.25f);
  // Inputs beyond the range are clamped to 1.
  EXPECT_FLOAT_EQ(NormalizeInput(0, 4, 9), 1);
  EXPECT_FLOAT_EQ(InverseNormalizeInput(0, 4, 1), 0.75f);
  EXPECT_FLOAT_EQ(CalculateValue(1, 1.05f, 1), 1);
  EXPECT_FLOAT_EQ(CalculateValue(1, 3.4f, 1), 3);
  EXPECT_FLOAT_EQ(CalculateValue(1, -1.6f, 1), -2);
  // Halves go to the even neighbour.
  EXPECT_FLOAT_EQ(CalculateValue(0, 2.5f, 1), 2);
}

TEST(Geometry, TheNearestPositionIsTheFirstOnATie) {
  const std::vector<Vec3> positions{{5, 0, 0}, {-1, 0, 0}, {1, 0, 0}};
  // The second and third are both 1 away, and the earlier wins.
  EXPECT_EQ(GetClosestIndex(positions, {0, 0, 0}), 1u);
  ExpectNear(GetClosest(positions, {4, 0, 0}), {5, 0, 0});
  // An empty list also answers index 0 and the zero vector, so callers must check for emptiness
  // before indexing.
  EXPECT_EQ(GetClosestIndex({}, {1, 2, 3}), 0u);
  ExpectNear(GetClosest({}, {1, 2, 3}), {0, 0, 0});
}

}  // namespace
}  // namespace frame
