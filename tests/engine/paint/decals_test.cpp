/*
 * Puts paint splats on objects and on the ground, then reads them back through counts and through
 * the shapes collected for drawing. Paint takes a point and normal directly, while Project looks
 * along a direction for a surface. Where splats must be told apart, the fixture writes a number
 * into their red channel and reads it back, so evictions can be checked by number and order.
 * Fading splats leave the counts at once but are still drawn for a while, hence the frames run
 * between steps.
 */
#include "engine/paint/decals.h"

#include <cmath>

#include "engine/paint/decal_style.h"
#include "engine/paint/scorch.h"
#include "engine/physics/collider.h"
#include "engine/ragdoll/puppet.h"
#include "engine/render/shape.h"
#include "engine/scene/world.h"
#include "support/world_test.h"

namespace engine {
namespace {

// One round disc and nothing else, so that each splat is one shape.
constexpr std::string_view kDot = R"({"type": "DecalStyle", "color": "red", "size": [0.2, 0.2], "stretch": [1, 1],
                                      "lobes": 0, "droplets": 0})";
// A crate that floats where it is put, and a wall that never moves.
constexpr std::string_view kCrate = R"({"components": {
  "Rigidbody": {"useGravity": false}, "BoxCollider": {"size": 1}}, "children": {"Lid": {"position": [0, 0.5, 0]}}})";
// With no Rigidbody it is static; 0.2 thick and placed at z = 2, its front face is at z = 1.9,
// where the cap case paints.
constexpr std::string_view kWall = R"({"components": {"BoxCollider": {"size": [4, 2, 0.2]}}})";

class Paint : public WorldTest {
 protected:
  Paint() {
    Write("test/dot", std::string(kDot));
    _dot = LoadAsset<DecalStyle>("test/dot");
  }
  Decals& Splats() { return SystemOf<Decals>(); }
  std::vector<ShapeInstance> Drawn() {
    ShapeList list;
    Splats().CollectShapes(list);
    return list.Items();
  }
  // The red of each splat still drawn in full a frame later, oldest first: the tests tell splats apart by it.
  std::vector<int> Solid() {
    // The frame lets evicted splats begin to fade, which takes their alpha below 1 and them out of
    // the result. Rounding undoes the float error of a mark divided and multiplied by 100.
    RunFrames(1);
    std::vector<int> reds;
    for (const ShapeInstance& shape : Drawn())
      if (shape.Look.Tint.A == 1) reds.push_back(static_cast<int>(std::lround(shape.Look.Tint.R * 100)));
    return reds;
  }
  static Color Marked(int n) { return {n / 100.0f, 0, 0, 1}; }
  // Paints the front face of a crate standing at the origin.
  bool PaintFront(const Ref<SceneObject>& target, int mark) {
    // Point and normal both go through the target's transform, so this still hits the front face
    // of a crate that was moved or turned.
    return Splats().Paint(*_dot, target->ToWorld({0, 0, -0.5f}), target->Rotation() * -kForward, target, Marked(mark));
  }

  Asset<DecalStyle> _dot;
};

TEST_F(Paint, ASplatMovesAndTurnsWithWhatItHitAndStaysPutOnTheGround) {
  const Ref<SceneObject> crate = Make(std::string(kCrate));
  ASSERT_TRUE(Splats().Project(*_dot, {0.1f, 0.2f, -0.7f}, kForward));
  ASSERT_TRUE(Splats().Project(*_dot, {3, 0.3f, 0}, -kUp)) << "nothing below but the floor plane";
  EXPECT_FALSE(Splats().Project(*_dot, {3, 5, 0}, kRight)) << "nothing in reach";
  // The floor splat belongs to no object, so it shows in the total alone.
  EXPECT_EQ(Splats().CountOn(*crate), 1);
  EXPECT_EQ(Splats().Count(), 2);

  crate->SetPositionAndRotation({2, 1, 0}, Euler(0, 90, 0));
  RunFrames(1);
  const std::vector<ShapeInstance> shapes = Drawn();
  ASSERT_EQ(shapes.size(), 2u);
  // Column 3 of a transform is its position and column 1 its y axis, which for a splat points out
  // of the surface. Shapes come oldest first, so index 0 is the crate's.
  const Vec3 onCrate(shapes[0].Transform[3]), onGround(shapes[1].Transform[3]);
  // The front face now faces -x: the splat is on it, standing out along it.
  const Vec3 expected = crate->ToWorld({0.1f, 0.2f, -0.5f});
  EXPECT_NEAR(Distance(onCrate, expected), 0, 0.01f) << onCrate.x << " " << onCrate.y << " " << onCrate.z;
  EXPECT_GT(Dot(Normalized(Vec3(shapes[0].Transform[1])), -kRight), 0.999f);
  EXPECT_NEAR(onGround.x, 3, 1e-4f);
  EXPECT_GT(onGround.y, 0);
  EXPECT_LT(onGround.y, 0.01f) << "just above the floor";
  EXPECT_FALSE(shapes[0].CastsShadow);
}

TEST_F(Paint, ASplatOnAFallingFigureStaysOnTheLimbItHit) {
  Make(R"({"position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [20, 1, 20]}}})");
  const Ref<SceneObject> figure = Make(R"({"extends": "ragdoll/humanoid"})");
  RunFrames(2);
  const Vec3 chest = figure->Find("Chest")->Position();
  ASSERT_TRUE(Splats().Project(*_dot, chest, kForward));
  // The ray may have met a different limb than the chest, so the collider is found by asking which
  // one carries the splat.
  Ref<Collider> hit;
  for (const Ref<Collider>& collider : figure->GetAllInChildren<Collider>())
    if (Splats().CountOn(collider->Self()) == 1) hit = collider;
  ASSERT_TRUE(hit) << "the splat is on one of the figure's limbs";
  figure->Get<Puppet>()->Kill();
  RunFor(2);
  const std::vector<ShapeInstance> shapes = Drawn();
  ASSERT_EQ(shapes.size(), 1u);
  const Vec3 splat(shapes[0].Transform[3]);
  EXPECT_GT(Distance(splat, chest), 0.2f) << "the figure has fallen";
  EXPECT_LT(Distance(hit->ClosestPoint(splat), splat), 0.01f) << "and the splat with it";
}

TEST_F(Paint, PastACapTheOldestFadeOutFirst) {
  // Five in all, three on a single moving object.
  Splats().SetLimits(5, 3);
  const Ref<SceneObject> crate = Make(std::string(kCrate));
  const Ref<SceneObject> wall = Make(std::string(kWall), {.Position = Vec3(0, 3, 2)});
  for (int i = 1; i <= 4; ++i) ASSERT_TRUE(PaintFront(crate, i));
  EXPECT_EQ(Splats().CountOn(*crate), 3);
  EXPECT_EQ(Solid(), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(Drawn().size(), 4u) << "the first is still fading";

  // A static wall counts only toward the total, which now sends the oldest anywhere.
  for (int i = 11; i <= 14; ++i) ASSERT_TRUE(Splats().Paint(*_dot, {0, 3, 1.9f}, -kForward, wall, Marked(i)));
  // Four pass the limit of three because the wall is static. With three on the crate that made
  // seven, so the total of five drove out 2 and 3.
  EXPECT_EQ(Splats().CountOn(*wall), 4);
  EXPECT_EQ(Splats().Count(), 5);
  EXPECT_EQ(Solid(), (std::vector<int>{4, 11, 12, 13, 14}));

  RunFor(Decals::kFadeSeconds + 0.1f);
  EXPECT_EQ(Drawn().size(), 5u) << "faded ones are gone";
  Splats().SetLimits(2, 3);
  EXPECT_EQ(Solid(), (std::vector<int>{13, 14})) << "lowering the cap evicts at once";
}

TEST_F(Paint, ManySplatsAtOnceStayBounded) {
  Splats().SetLimits(20, 20);
  // No frame runs in between, so no evicted splat gets time to fade out, and the fading ones need
  // a bound of their own.
  for (int i = 0; i < 500; ++i) Splats().Paint(*_dot, {i * 0.01f, 0, 0}, kUp);
  EXPECT_EQ(Splats().Count(), 20);
  EXPECT_LE(Drawn().size(), 20u + 32u) << "a little room for fading ones, and no more";
}

TEST_F(Paint, ClearingOneObjectTakesItsOwnAndItsChildrensAndLeavesTheRest) {
  const Ref<SceneObject> a = Make(std::string(kCrate));
  const Ref<SceneObject> b = Make(std::string(kCrate), {.Position = Vec3(3, 0, 0)});
  PaintFront(a, 1);
  // Held by the child, so clearing the crate must reach down the hierarchy.
  Splats().Paint(*_dot, a->ToWorld({0, 0.5f, 0}), kUp, a->Find("Lid"), Marked(2));
  PaintFront(b, 3);
  Splats().Paint(*_dot, {0, 0, -3}, kUp, {}, Marked(4));
  Splats().Clear(*a);
  EXPECT_EQ(Solid(), (std::vector<int>{3, 4}));
  Splats().Clear();
  EXPECT_EQ(Splats().Count(), 0);
}

TEST_F(Paint, SplatsGoWithTheirObjectWhenItIsDestroyedOrPutAwayOrTheSceneChanges) {
  const Ref<SceneObject> doomed = Make(std::string(kCrate));
  const Ref<SceneObject> pooled = Make(std::string(kCrate), {.Position = Vec3(3, 0, 0)});
  const Ref<SceneObject> kept = Make(std::string(kCrate), {.Position = Vec3(-3, 0, 0)});
  for (const Ref<SceneObject>& crate : {doomed, pooled, kept}) PaintFront(crate, 1);
  doomed->Destroy();
  pooled->SetActive(false);
  EXPECT_FALSE(PaintFront(pooled, 2)) << "nothing sticks to what is switched off";
  RunFrames(1);
  EXPECT_EQ(Splats().Count(), 1);
  pooled->SetActive(true);
  EXPECT_EQ(Splats().CountOn(*pooled), 0) << "a copy taken from a pool again comes clean";
  // The handle once named an object. That must not be taken for the empty handle, which means the
  // ground, or paint would hang where the crate stood.
  EXPECT_FALSE(Splats().Paint(*_dot, {0, 0, 0}, kUp, doomed)) << "a handle that has gone is not the ground";

  Splats().Paint(*_dot, {0, 0, 0}, kUp);
  World::Current().LoadScene("Yard");
  RunFrames(1);
  EXPECT_EQ(Splats().Count(), 0);
}

struct FitCase {
  const char* Name;
  std::string_view Collider;
  Vec3 Point;
  Vec3 Normal;
  // The splat's widest extent from the point, along the surface.
  float Reach;
};

TEST_F(Paint, ASplatShrinksToStayOnItsSurface) {
  // The dot is 0.2 across, so its full reach is 0.1. At x = 0.45 the face ends at 0.5, which
  // leaves 0.05; the limb's radius is 0.05, and the rim would stand off it at full size.
  const FitCase cases[] = {
      {"middle of a face keeps its size", R"({"BoxCollider": {"size": 1}})", {0, 0, -0.5f}, -kForward, 0.1f},
      {"near an edge it keeps within the face", R"({"BoxCollider": {"size": 1}})", {0.45f, 0, -0.5f}, -kForward, 0.05f},
      {"on a thin limb it does not float off",
       R"({"CapsuleCollider": {"radius": 0.05, "height": 0.6}})",
       {0, 0, -0.05f},
       -kForward,
       0.04f},
  };
  for (const FitCase& fit : cases) {
    SCOPED_TRACE(fit.Name);
    Splats().Clear();
    const Ref<SceneObject> target = Make(fmt::format(R"({{"components": {}}})", fit.Collider));
    ASSERT_TRUE(Splats().Paint(*_dot, fit.Point, fit.Normal, target));
    RunFrames(3);
    const ShapeInstance shape = Drawn().at(0);
    // Columns 0 and 2 span the disc, so their length times the size is its width in the world, and
    // half of that is the reach.
    const float reach =
        std::max(Length(Vec3(shape.Transform[0])) * shape.Size.x, Length(Vec3(shape.Transform[2])) * shape.Size.z) / 2;
    // For the edge case the two bounds accept from 0.03 to 0.0525.
    EXPECT_LE(reach, fit.Reach * 1.05f) << "a rim is checked at a dozen points";
    EXPECT_GT(reach, fit.Reach * 0.6f) << "and shrinks no more than it must";
    // The targets share the origin, so this one has to go before the next is made.
    target->Destroy();
  }
}

TEST_F(Paint, RefusesWhatItCannotPaint) {
  // NaN is an error and throws, while a zero direction merely gives false; neither leaves a splat.
  EXPECT_THROW(Splats().Paint(*_dot, {NAN, 0, 0}, kUp), std::invalid_argument);
  EXPECT_THROW(Splats().Project(*_dot, {0, 1, 0}, {0, NAN, 0}), std::invalid_argument);
  EXPECT_FALSE(Splats().Paint(*_dot, {0, 0, 0}, Vec3(0)));
  EXPECT_FALSE(Splats().Project(*_dot, {0, 0, 0}, Vec3(0)));
  EXPECT_THROW(Splats().SetLimits(0, 4), std::invalid_argument);
  EXPECT_EQ(Splats().Count(), 0);
}

TEST_F(Paint, EveryShippedStyleIsPaintAndCanBeRecoloured) {
  for (const char* path : {"paint/blood", "paint/wound", "paint/scorch", "paint/oil"}) {
    SCOPED_TRACE(path);
    Splats().Clear();
    const Asset<DecalStyle> style = LoadAsset<DecalStyle>(path);
    ASSERT_TRUE(Splats().Project(*style, {0, 0.2f, 0}, -kUp));
    for (const ShapeInstance& shape : Drawn())
      EXPECT_TRUE(shape.Look.Tint == style->Tint || shape.Look.Tint == style->CoreTint);
    // Green paint, as the game's switch asks for: green all over, with a darker green where the style has a core.
    Splats().Clear();
    const Color green{0.48f, 0.82f, 0.28f, 1};
    ASSERT_TRUE(Splats().Project(*style, {2, 0.2f, 0}, -kUp, green));
    for (const ShapeInstance& shape : Drawn()) {
      const Color tint = shape.Look.Tint;
      // A core passes as the same hue scaled down: halving the green gives 0.24 and 0.41, and 0.41
      // / 0.24 still equals 0.82 / 0.48.
      EXPECT_TRUE(tint == green || (tint.G < green.G && std::abs(tint.G / tint.R - green.G / green.R) < 1e-3f));
    }
  }
}

TEST_F(Paint, ScorchCharsEveryShapeBelowAndCanBeUndone) {
  const Ref<SceneObject> prop = Make(R"({"components": {"Shape": {"_color": "amber", "_gloss": 0.8, "_emissive": 0.5}},
                                         "children": {"Handle": {"components": {"Shape": {"_color": "teal"}}}}})");
  const Ref<Shape> body = prop->Get<Shape>(), handle = prop->Find("Handle")->Get<Shape>();
  const ShapeInstance fresh = body->Instance();
  Scorch(*prop, 1);
  for (const Ref<Shape>& shape : {body, handle}) {
    const ShapeInstance burnt = shape->Instance();
    EXPECT_LT(burnt.Look.Tint.R + burnt.Look.Tint.G + burnt.Look.Tint.B, 0.6f);
    EXPECT_EQ(burnt.Look.Gloss, 0);
    EXPECT_EQ(burnt.Look.Emissive, 0);
  }
  // Zero brings back the first look rather than charring by nothing, so the original has to
  // survive the full burn.
  Scorch(*prop, 0);
  EXPECT_EQ(body->Instance().Look.Tint, fresh.Look.Tint);
  EXPECT_EQ(body->Instance().Look.Gloss, fresh.Look.Gloss);
}

}  // namespace
}  // namespace engine
