#include "engine/content/fields.h"
#include "physics_test.h"

namespace engine {
namespace {

// Writes down what it hears; can destroy the other side on first touch.
class Recorder : public Component, public ICollisionListener, public ITriggerListener {
 public:
  void CollisionEnter(const Collision& collision) override {
    Entered.push_back(collision);
    if (DestroyOther) collision.Other->Self().Destroy();
  }
  void CollisionStay(const Collision&) override { ++Stays; }
  void CollisionExit(const Collision& collision) override { Exited.push_back(collision); }
  void TriggerEnter(Collider& other) override { TriggersEntered.push_back(&other); }
  void TriggerExit(Collider& other) override { TriggersExited.push_back(&other); }

  std::vector<Collision> Entered, Exited;
  std::vector<Ref<Collider>> TriggersEntered, TriggersExited;
  bool DestroyOther = false;
  int Stays = 0;
};
REGISTER_TYPE(Recorder);

using Contacts = PhysicsTest;

TEST_F(Contacts, FirstTouchCarriesImpulseRelativeVelocityAndANormalTowardTheReceiver) {
  const Ref<SceneObject> box = Box({0, 3, 0}, Vec3(1), R"(, "mass": 2)");
  const Ref<Recorder> falling = box->Add<Recorder>();
  const Ref<Recorder> floor = _floor->Add<Recorder>();
  RunFor(1.5f);
  ASSERT_EQ(falling->Entered.size(), 1u);
  ASSERT_EQ(floor->Entered.size(), 1u);
  const Collision& hit = falling->Entered[0];
  EXPECT_EQ(hit.Other, _floor->Get<Collider>());
  EXPECT_EQ(hit.ThisBody, box->Get<Rigidbody>());
  EXPECT_FALSE(hit.OtherBody);
  // It fell 2.5 m: about 7 m/s, stopped by roughly mass times speed.
  EXPECT_NEAR(hit.RelativeVelocity.y, -std::sqrt(2 * 9.81f * 2.5f), 0.4f);
  EXPECT_NEAR(hit.Impulse, 2 * std::sqrt(2 * 9.81f * 2.5f), 3);
  EXPECT_NEAR(hit.Normal.y, 1, 1e-3f);
  EXPECT_FALSE(hit.Contacts.empty());
  EXPECT_NEAR(floor->Entered[0].Normal.y, -1, 1e-3f);
  EXPECT_NEAR(floor->Entered[0].RelativeVelocity.y, -hit.RelativeVelocity.y, 1e-4f);
  EXPECT_TRUE(falling->Exited.empty());

  box->Get<Rigidbody>()->SetVelocity({0, 8, 0});
  RunFor(0.3f);
  EXPECT_EQ(falling->Exited.size(), 1u);
}

// A box at rest on the floor sleeps and hears nothing more, yet still touches: woken, it hears stays again and no
// second first touch.
TEST_F(Contacts, ABoxAsleepOnTheFloorHearsNoStayUntilItWakes) {
  const Ref<SceneObject> box = Box({0, 0.6f, 0});
  const Ref<Recorder> heard = box->Add<Recorder>();
  const Ref<Rigidbody> body = box->Get<Rigidbody>();
  for (int second = 0; second < 10 && !body->IsSleeping(); ++second) RunFor(1);
  ASSERT_TRUE(body->IsSleeping());
  EXPECT_GT(heard->Stays, 0);
  const int stays = heard->Stays;
  RunFor(1);
  EXPECT_EQ(heard->Stays, stays);
  EXPECT_TRUE(heard->Exited.empty());
  EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
  body->WakeUp();
  RunFrames(2);
  EXPECT_GT(heard->Stays, stays);
  EXPECT_EQ(heard->Entered.size(), 1u);
  EXPECT_TRUE(heard->Exited.empty());
}

// A sleeping body is not tested against a static collider again until one of them moves, but a pair whose test was
// forgotten is tested anew: the touch of a box asleep on the floor lasts while the floor's pairs are forgotten, and
// ends when the floor drops away from under the box.
TEST_F(Contacts, ABoxAsleepOnTheFloorTouchesItUntilTheFloorDropsAway) {
  const Ref<SceneObject> box = Box({0, 0.5f, 0});
  const Ref<SceneObject> other = Box({5, 0.5f, 0});
  const Ref<Recorder> heard = box->Add<Recorder>();
  const Ref<Rigidbody> body = box->Get<Rigidbody>();
  RunFor(0.2f);
  body->Sleep();
  RunFor(0.2f);
  ASSERT_TRUE(body->IsSleeping());
  ASSERT_EQ(heard->Entered.size(), 1u);

  IgnoreCollision(*other->Get<Collider>(), *_floor->Get<Collider>());
  RunFor(0.2f);
  ASSERT_TRUE(body->IsSleeping());
  EXPECT_TRUE(heard->Exited.empty());

  // Less than the gap at which Bullet drops the pair, more than touching.
  _floor->SetPosition({0, -0.53f, 0});
  RunFor(0.2f);
  EXPECT_EQ(heard->Exited.size(), 1u);
}

TEST_F(Contacts, AHandlerMayDestroyTheOtherSide) {
  const Ref<Recorder> floor = _floor->Add<Recorder>();
  floor->DestroyOther = true;
  const Ref<SceneObject> a = Box({0, 1, 0});
  const Ref<SceneObject> b = Box({3, 1, 0});
  RunFor(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(floor->Entered.size(), 2u);
  EXPECT_EQ(Physics().BodyCount(), 0);
  RunFrames(3);
}

TEST_F(Contacts, TheLayerMatrixAndIgnoredPairsLetThingsPass) {
  const auto dropped = [this](std::string_view layer, Vec3 at) {
    const Ref<SceneObject> box = Box(at);
    box->SetLayer(LayerNamed(layer));
    return box;
  };
  const Ref<SceneObject> ground =
      Make(R"({"position": [0, 2, 0], "layer": "Ragdoll", "components": {"BoxCollider": {"size": [20, 0.2, 20]}}})");
  const Ref<SceneObject> apart = dropped("DisconnectedPart", {0, 3, 0});
  const Ref<SceneObject> touching = dropped("Default", {3, 3, 0});
  const Ref<SceneObject> ignored = dropped("Default", {-3, 3, 0});
  IgnoreCollision(*ignored->Get<Collider>(), *ground->Get<Collider>());
  EXPECT_TRUE(IsIgnoringCollision(*ground->Get<Collider>(), *ignored->Get<Collider>()));
  RunFor(2);
  EXPECT_NEAR(touching->Position().y, 2.6f, 0.05f);
  EXPECT_NEAR(apart->Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(ignored->Position().y, 0.5f, 0.05f);

  IgnoreCollision(*ignored->Get<Collider>(), *ground->Get<Collider>(), false);
  ignored->SetPosition({-3, 3, 0});
  RunFor(2);
  EXPECT_NEAR(ignored->Position().y, 2.6f, 0.05f);
}

TEST_F(Contacts, TriggersNeedNoBodyAndReportBothWays) {
  const Ref<SceneObject> zone =
      Make(R"({"position": [0, 3, 0], "components": {"BoxCollider": {"size": [2, 1, 2], "trigger": true}}})");
  const Ref<Recorder> heard = zone->Add<Recorder>();
  const Ref<SceneObject> box = Box({0, 5, 0}, Vec3(0.5f));
  const Ref<Recorder> felt = box->Add<Recorder>();
  RunFor(2);
  ASSERT_EQ(heard->TriggersEntered.size(), 1u);
  EXPECT_EQ(heard->TriggersEntered[0], box->Get<Collider>());
  EXPECT_EQ(heard->TriggersExited.size(), 1u);
  ASSERT_EQ(felt->TriggersEntered.size(), 1u);
  EXPECT_EQ(felt->TriggersEntered[0], zone->Get<Collider>());
  // It fell through: a trigger does not push back.
  EXPECT_NEAR(box->Position().y, 0.25f, 0.05f);
  EXPECT_TRUE(heard->Entered.empty());
}

// A still trigger is not tested again against a sleeping body until one of them moves: the touch lasts while both
// rest, and lifting the trigger just clear of the sleeper (still within Bullet's pair) and back, which wakes
// nothing, ends it and begins it again.
TEST_F(Contacts, AStillTriggerOverASleepingBoxKeepsItsTouchUntilMoved) {
  const Ref<SceneObject> box = Box({0, 0.5f, 0});
  const Ref<Rigidbody> body = box->Get<Rigidbody>();
  const Ref<SceneObject> zone =
      Make(R"({"position": [0, 1, 0], "components": {"SphereCollider": {"radius": 0.4, "trigger": true}}})");
  const Ref<Recorder> heard = zone->Add<Recorder>();
  RunFor(0.2f);
  body->Sleep();
  RunFor(1);
  ASSERT_TRUE(body->IsSleeping());
  ASSERT_EQ(heard->TriggersEntered.size(), 1u);
  EXPECT_TRUE(heard->TriggersExited.empty());

  zone->SetPosition({0, 1.415f, 0});
  RunFor(0.2f);
  EXPECT_EQ(heard->TriggersExited.size(), 1u);
  zone->SetPosition({0, 1, 0});
  RunFor(0.2f);
  EXPECT_EQ(heard->TriggersEntered.size(), 2u);
  EXPECT_TRUE(body->IsSleeping());
}

// A volume that passes through a layer meets nothing on it, a body of several leaves by each leaf's own layer; one
// that passes through every layer pairs with nothing, yet rays still find it.
TEST_F(Contacts, ACollidersOwnPassingLetsThingsThroughAndAQueryVolumeMeetsNothing) {
  const auto zone = [this](float x, std::string_view passes) {
    const Ref<SceneObject> made = Make(fmt::format(
        R"({{"position": [{}, 3, 0], "components": {{"BoxCollider": {{"size": [2, 1, 2], "trigger": true,
            "passesThrough": {}}}}}}})",
        x, passes));
    return std::pair{made, made->Add<Recorder>()};
  };
  const auto [narrow, narrowHeard] = zone(0, R"(["Default"])");
  const auto [query, queryHeard] = zone(6, R"("all")");
  Box({6, 5, 0}, Vec3(0.5f));
  // Two leaves side by side: the one on the Ragdoll layer sets the first zone off, the Default one does not.
  const Ref<SceneObject> pair = Make(R"({
    "components": {"Rigidbody": {"interpolate": false}, "BoxCollider": {"size": [0.5, 0.5, 0.5]}},
    "children": {"Side": {"position": [0.6, 0, 0], "layer": "Ragdoll",
                          "components": {"BoxCollider": {"size": [0.5, 0.5, 0.5]}}}}
  })",
                                     {.Position = Vec3(-0.3f, 5, 0)});
  const Ref<SceneObject> plain = Box({-3, 5, 0}, Vec3(0.5f));
  const Ref<SceneObject> beside = zone(-3, R"(["Default"])").first;
  RunFor(2);
  ASSERT_EQ(narrowHeard->TriggersEntered.size(), 1u);
  EXPECT_EQ(narrowHeard->TriggersEntered[0], pair->Find("Side")->Get<Collider>());
  EXPECT_TRUE(beside->Get<Recorder>()->TriggersEntered.empty());
  EXPECT_TRUE(queryHeard->TriggersEntered.empty());
  EXPECT_TRUE(query->Get<Collider>()->IsQueryVolume());
  EXPECT_FALSE(narrow->Get<Collider>()->IsQueryVolume());
  const std::vector<RaycastHit> hits = RaycastAll({{6, 10, 0}, {0, -1, 0}}, 20);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].Collider, query->Get<Collider>());
  EXPECT_NEAR(plain->Position().y, 0.25f, 0.05f);
}

TEST_F(Contacts, ABodysCollidersIncludeItsDescendantsAndObjectScale) {
  const Ref<SceneObject> body = Make(R"({
    "scale": 2,
    "components": {"Rigidbody": {"interpolate": false}},
    "children": {"Foot": {"position": [0, -0.5, 0], "components": {"SphereCollider": {"radius": 0.25}}}}
  })",
                                     {.Position = Vec3(0, 3, 0)});
  const Ref<Recorder> heard = body->Add<Recorder>();
  RunFor(2);
  // The foot's sphere, scaled to a radius of 0.5, 1 below the body's origin, rests on the floor.
  EXPECT_NEAR(body->Position().y, 1.5f, 0.05f);
  ASSERT_FALSE(heard->Entered.empty());
  EXPECT_EQ(heard->Entered[0].This, body->Find("Foot")->Get<Collider>());
}

}  // namespace
}  // namespace engine
