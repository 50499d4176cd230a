/*
 * Draws lines, trails, sprite particles and fans into small pictures and compares chosen pixels
 * with the expected colours. The fixture sets up a camera before a sky of one known colour, so a
 * pixel that matches the sky means nothing was drawn there. A test makes its objects, runs at
 * least a frame, draws, and looks up pixels by world position. One test works without a renderer
 * and checks how the list of camera-facing pieces is sorted.
 */
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/facing_list.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/scenery.h"
#include "support/drawing_test.h"

namespace engine {
namespace {

// A camera at z = -10 looking at the origin through a plain sky, with no haze to tint what it sees.
constexpr std::string_view kStage = R"({
  "children": {
    "Camera": {"position": [0, 1, -10], "components": {"Camera": {"_horizon": "#88AADD", "_zenith": "#88AADD"}}},
    "Sun": {"components": {"Lighting": {"_shadowStrength": 0, "_hazeStart": 500, "_hazeEnd": 600}}}
  }
})";

// The same colour as the horizon and zenith in kStage; the two must change together, or the checks
// for bare sky fail.
const Color kSky = {0x88 / 255.0f, 0xAA / 255.0f, 0xDD / 255.0f, 1};

class LineDrawing : public DrawingTest {
 protected:
  void SetUp() override {
    Make(std::string(kStage));
    RunFrames(1);
    Drawing().SetQuality(Quality::Low);
  }

  // The pixel (rows from the top) where a world point shows.
  Color At(const Image& image, Vec3 point) {
    // The result is dereferenced at once, so a point passed in must be one the camera can place on
    // the screen.
    const Vec2 screen = *SystemOf<Scenery>().MainCamera()->WorldToScreen(point);
    // Screen y counts from the bottom and picture rows from the top, so screen row 0 is picture
    // row kHeight - 1.
    return Pixel(image, static_cast<int>(screen.x), kHeight - 1 - static_cast<int>(screen.y));
  }
};

TEST_F(LineDrawing, ALineShowsItsGradientAlongItsLengthAndRoundEndsReachPastItsPoints) {
  const Ref<SceneObject> line = Make(R"({"components": {"LineRenderer": {
    "_points": [[-3, 1, 0], [3, 1, 0]], "_width": 0.5, "_colors": ["amber", "blue"], "_softness": 0
  }}})");
  RunFrames(1);
  Image image = DrawFrame();
  EXPECT_TRUE(Near(At(image, {-2.9f, 1, 0}), Hex(0xFFB627), 24)) << "amber at the start";
  EXPECT_TRUE(Near(At(image, {2.9f, 1, 0}), Hex(0x3E7BD6), 24)) << "blue at the end";
  // The line is 0.5 wide and centred on y = 1, so it ends at 1.25.
  EXPECT_TRUE(Near(At(image, {0, 1.5f, 0}), kSky, 8)) << "above the line is sky";
  EXPECT_TRUE(Near(At(image, {3.15f, 1, 0}), kSky, 8)) << "square ends stop at the point";

  // Moved by code to a lower row, as an aim line is each frame.
  line->Get<LineRenderer>()->SetPoints(std::vector<Vec3>{{-3, -1, 0}, {3, -1, 0}});
  Make(R"({"components": {"LineRenderer": {"_points": [[-3, 0, 0], [3, 0, 0]], "_width": 0.5, "_roundEnds": true,
    "_color": "red", "_softness": 0}}})");
  RunFrames(1);
  image = DrawFrame();
  // The cap has a radius of 0.25 and reaches x = 3.25, so 3.15 is covered here, while the square
  // end above left it bare.
  EXPECT_TRUE(Near(At(image, {3.15f, 0, 0}), Hex(0xE5484D), 24)) << "a round end";
  // This point is 0.2 across and 0.2 up from the line's end, about 0.28 away and so outside the
  // radius of 0.25.
  EXPECT_TRUE(Near(At(image, {3.2f, 0.2f, 0}), kSky, 8)) << "beside the round end, outside its disc";
  EXPECT_TRUE(Near(At(image, {-2.9f, 1, 0}), kSky, 8)) << "the moved line left its old place";
  EXPECT_TRUE(Near(At(image, {-2.9f, -1, 0}), Hex(0xFFB627), 24));
}

TEST_F(LineDrawing, APieceSortsWithTransparentShapesByDistance) {
  // A half-clear red card, and a half-clear blue line before or behind it: the nearer one shows more.
  Make(R"({"components": {"Shape": {"_size": [2, 2, 0.05], "_color": "#E63333 0.5", "_emissive": 1}}})",
       {.Position = Vec3(0, 1, 0)});
  const Ref<SceneObject> line = Make(R"({"components": {"LineRenderer": {"_points": [[-3, 1, 0], [3, 1, 0]],
    "_width": 0.6, "_color": "#334DE6 0.5", "_softness": 0, "_worldSpace": false}}})");
  const auto blueness = [&](float z) {
    // The points are in the object's own space, so moving the object moves the line in depth.
    line->SetPosition({0, 0, z});
    RunFrames(1);
    // The camera sits at x = 0, y = 1, so this point stays in the middle of the picture whatever z
    // is, and both samples read the same spot.
    const Color c = At(DrawFrame(), {0, 1, z});
    return c.B - c.R;
  };
  // The camera looks from z = -10 and the card stands at 0, so -2 is before the card and 2 behind
  // it.
  const float before = blueness(-2), behind = blueness(2);
  EXPECT_GT(before, behind + 0.1f);
  // An opaque shape before the line hides it.
  Make(R"({"components": {"Shape": {"_size": [1, 1, 0.1], "_color": "green", "_emissive": 1}}})",
       {.Position = Vec3(-2, 1, -1)});
  // The line still stands at z = 2 from the last sample. The shape at x = -2 is clear of the red
  // card, which ends at x = -1.
  RunFrames(1);
  EXPECT_TRUE(Near(At(DrawFrame(), {-2, 1, -1}), Hex(0x7BD148), 24));
}

TEST_F(LineDrawing, ManyLinesAndTrailsAreOneDrawCall) {
  DrawFrame();
  // What the bare stage costs, so that the count below measures the lines and trails alone.
  const int empty = Drawing().LastScene().DrawCalls;
  for (int i = 0; i < 20; ++i)
    Make(fmt::format(
        R"({{"components": {{"LineRenderer": {{"_points": [[-3, {0}, 0], [3, {0}, 0]], "_width": 0.05}}}}}})",
        i * 0.1));
  for (int i = 0; i < 5; ++i) {
    const Ref<SceneObject> mover = Make(R"({"components": {"TrailRenderer": {"_time": 1}}})");
    // The mover needs several frames at different places, or its trail would have no length to
    // draw.
    for (int frame = 0; frame < 5; ++frame) {
      mover->SetPosition({static_cast<float>(frame) * 0.3f, 2 + static_cast<float>(i) * 0.2f, 0});
      RunFrames(1);
    }
  }
  DrawFrame();
  EXPECT_EQ(Drawing().LastScene().DrawCalls, empty + 1);
}

TEST_F(LineDrawing, ATrailFollowsAMovingObjectFadesBehindItAndVanishesOnceItStops) {
  const Ref<SceneObject> mover = Make(R"({"components": {"TrailRenderer": {
    "_time": 0.5, "_width": 0.6, "_color": "red", "_widthOverLength": 1, "_softness": 0
  }}})",
                                      {.Position = Vec3(-3, 1, 0)});
  // Two units a second to the right, for half a second.
  for (int frame = 1; frame <= 15; ++frame) {
    // Fifteen steps of 1/15 carry the object from x = -3 to -2.
    mover->SetPosition({-3 + static_cast<float>(frame) / 15, 1, 0});
    RunFrames(1);
  }
  const Image image = DrawFrame();
  // The samples lie just inside the two ends of the trail, which runs from -3 to -2.
  const Color nearHead = At(image, {-2.05f, 1, 0}), nearTail = At(image, {-2.85f, 1, 0});
  // Red minus blue measures how much of the trail shows over the bluish sky.
  EXPECT_GT(nearHead.R - nearHead.B, nearTail.R - nearTail.B + 0.15f) << "older points have faded more";
  EXPECT_GT(nearHead.R - nearHead.B, 0.2f) << "red near the object";
  EXPECT_TRUE(Near(At(image, {-1.7f, 1, 0}), kSky, 8)) << "nothing ahead of the object";

  // Longer than the trail's time of 0.5, so every point laid while moving has expired.
  RunFor(0.6f);
  EXPECT_LE(mover->Get<TrailRenderer>()->PointCount(), 1) << "a still object lays no points";
  EXPECT_TRUE(Near(At(DrawFrame(), {-2.2f, 1, 0}), kSky, 8));

  // Moved and restarted, it does not streak from where it was, and its line begins where it was put even though it
  // moves on before the next frame lays a point.
  mover->SetPosition({2, 1, 0});
  mover->Get<TrailRenderer>()->Restart();
  mover->SetPosition({2.6f, 1, 0});
  RunFrames(1);
  const Image restarted = DrawFrame();
  // x = 0 lies between the old place at -2 and the new one at 2, where a trail that had not been
  // cut would pass.
  EXPECT_TRUE(Near(At(restarted, {0, 1, 0}), kSky, 8));
  // 2.1 lies between 2, where Restart was called, and 2.6, where the frame found the object.
  EXPECT_FALSE(Near(At(restarted, {2.1f, 1, 0}), kSky, 8)) << "drawn from where it was put";
}

TEST_F(LineDrawing, SpriteParticlesAreSoftDiscsThatFaceTheCamera) {
  // One particle without speed or gravity stays at the centre for its 5 seconds, so the pixels can
  // be checked at fixed places.
  Make(R"({"components": {"ParticleSystem": {"_bursts": [{"count": 1}], "_speed": [0, 0], "_gravity": 0,
    "_lifetime": [5, 5], "_size": [2, 2], "_colorA": "green", "_look": "Sprites", "_softness": 0.3}}})",
       {.Position = Vec3(0, 1, 0)});
  RunFrames(1);
  const Image image = DrawFrame();
  EXPECT_TRUE(Near(At(image, {0, 1, 0}), Hex(0x7BD148), 16)) << "solid at the centre";
  const Color edge = At(image, {0.9f, 1, 0});
  EXPECT_FALSE(Near(edge, Hex(0x7BD148), 16)) << "soft near the rim";
  EXPECT_FALSE(Near(edge, kSky, 8));
  // With a radius of 1, this point is 0.85 away along both axes: inside the square, but about 1.2
  // from the centre.
  EXPECT_TRUE(Near(At(image, {0.85f, 1.85f, 0}), kSky, 8)) << "the quad's corner is outside the disc";
  EXPECT_EQ(Drawing().LastScene().Shapes, 0) << "sprites are not shapes";
}

TEST(FacingPieces, SortFarToNearAndKeepEachPiecesVerticesTogether) {
  FacingList list({0, 0, 0}, kRight, kUp);
  list.Sprite({0, 0, 5}, 1, {}, 0.5f);
  // The first two points coincide and must count as one, or the strip would gain a segment without
  // a direction.
  const StripPoint strip[] = {{{0, 0, 9}, 0.1f, {}}, {{0, 0, 9}, 0.1f, {}}, {{1, 0, 9}, 0.1f, {}}};
  list.Strip(strip, true, 0.2f);
  const StripPoint lone[] = {{{0, 0, 1}, 0.1f, {}}, {{0, 0, 1.000001f}, 0.1f, {}}};
  list.Strip(lone, false, 0.2f);
  list.Sprite({0, 0, 7}, 1, {}, 0.5f);
  list.Sort();
  ASSERT_EQ(list.Pieces().size(), 3u) << "a strip of one distinct point draws nothing";
  // The strip's depth is taken at the middle of its segment, halfway between x = 0 and x = 1.
  EXPECT_NEAR(list.Pieces()[0].Depth, Length(Vec3(0.5f, 0, 9)), 1e-4f);
  // Two triangles make the segment, and eight triangles each of the two half discs: 54 vertices.
  EXPECT_EQ(list.Pieces()[0].Count, 6 + 2 * 8 * 3) << "one segment and two half discs";
  int next = 0;
  for (const FacingList::Piece& piece : list.Pieces()) {
    // After sorting, the pieces must cover the vertex list from start to end without gaps or
    // overlaps.
    EXPECT_EQ(piece.First, next);
    next += piece.Count;
  }
  EXPECT_EQ(next, static_cast<int>(list.Vertices().size()));
  // The order is the strip at about 9, then the sprite at 7, then the one at 5.
  EXPECT_NEAR(list.Vertices().back().Position.z, 5, 1e-4f) << "the nearest sprite last";
}

TEST_F(LineDrawing, AFanLiesSeeThroughOverTheFloorInItsOwnColourAndStopsAtItsRim) {
  // A grey floor tilted toward the camera, and a red wedge a hair over it whose left edge is cut short.
  Make(R"({"rotation": [-60, 0, 0], "children": {
    "Floor": {"components": {"Shape": {"_size": [8, 0.1, 8], "_offset": [0, -0.05, 0], "_color": "#808080",
                                       "_emissive": 1}}},
    "Fan": {"position": [0, 0.02, 0], "components": {"FanRenderer": {
      "_rim": [[-1, 0, 3], [0, 0, 3], [3, 0, 3]], "_closed": false, "_color": "#E63333 0.5"}}}
  }})",
       {.Position = Vec3(0, 0.5f, 0)});
  RunFrames(1);
  // Repeats the position and rotation given to the parent object above, so that points can be
  // named in the floor's own coordinates. Change one and the other must follow.
  const Pose tilt{Vec3(0, 0.5f, 0), Euler(-60, 0, 0)};
  const auto at = [&](const Image& image, Vec3 local) { return At(image, tilt.ToWorld(local)); };
  const Image first = DrawFrame();
  // At z = 2 the wedge spans x from about -0.67 to 2, so 1 is inside and -2 is outside; z = 3.6
  // lies past the rim at 3.
  const Color inside = at(first, {1, 0, 2}), outside = at(first, {-2, 0, 2}), beyond = at(first, {0.2f, 0, 3.6f});
  EXPECT_GT(inside.R - inside.B, 0.2f) << "red shows in the wedge";
  EXPECT_GT(inside.B, 0.1f) << "and the floor through it";
  EXPECT_TRUE(Near(outside, Hex(0x808080), 12)) << "outside the wedge the floor is bare";
  EXPECT_TRUE(Near(beyond, Hex(0x808080), 12)) << "past the rim too";
  // Drawn again, every pixel of the wedge is the same: nothing flickers between the fan and the floor.
  const Image second = DrawFrame();
  // One point near the tip, one in the middle and one close to the rim.
  for (const Vec3& local : {Vec3(1, 0, 2), Vec3(0.2f, 0, 1), Vec3(2, 0, 2.8f)}) {
    EXPECT_TRUE(Near(at(first, local), at(second, local), 1));
  }
}

}  // namespace
}  // namespace engine
