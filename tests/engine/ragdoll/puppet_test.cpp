/*
 * Runs a mannequin puppet through contacts, blows, falls, getting up, teleporting, holding a prop
 * and dying in a pile, and checks that bad muscle lists are refused. A test usually builds the
 * figure, lets it settle for half a second, acts on it, then advances the game and compares the
 * physical bodies with the animated bones they follow. The state moves between Puppet, Unpinned
 * and GetUp, and much of the checking is about which state follows which. Subscriptions to the
 * late phase measure something on each frame, where a single look at the end could miss a slip.
 */
#include <chrono>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/ragdoll/muscle_relay.h"
#include "engine/ragdoll/prop_slot.h"
#include "ragdoll_test.h"

namespace engine {
namespace {

using PuppetBehaviour = RagdollTest;

TEST_F(PuppetBehaviour, ContactsReachThePuppetOncePerNewTouchWithTheirMuscle) {
  const Ref<Puppet> puppet = Mannequin();
  // The figure settles before anyone listens, so its own landing is not among the contacts heard.
  RunGame(0.5f);
  std::vector<MuscleCollision> heard;
  puppet->MuscleCollided().Subscribe(*puppet, [&](const MuscleCollision& hit) { heard.push_back(hit); });
  const int head = puppet->FirstMuscleIn(MuscleGroup::Head);
  // A brick dropped on the head touches it once, however long it rests there.
  Make(R"({"components": {"Rigidbody": {"mass": 2}, "BoxCollider": {"size": [0.3, 0.1, 0.3]}}})",
       {.Position = Vec3(0, 2.4f, 0)});
  RunGame(1.5f);
  // Only the head is counted, since the brick may touch other muscles as it slides off.
  const auto onHead =
      std::count_if(heard.begin(), heard.end(), [&](const MuscleCollision& hit) { return hit.Muscle == head; });
  EXPECT_EQ(onHead, 1);
  EXPECT_GT(heard.front().Impulse, 0);

  // A switched-off relay passes nothing on.
  heard.clear();
  // Just the head's relay is switched off, so contacts on other muscles may still be heard and the
  // check below looks at the head alone.
  puppet->Muscles()[head].Object().Get<MuscleRelay>()->SetEnabled(false);
  Make(R"({"components": {"Rigidbody": {"mass": 2}, "BoxCollider": {"size": [0.3, 0.1, 0.3]}}})",
       {.Position = Vec3(0, 3, 0)});
  RunGame(1);
  EXPECT_TRUE(std::none_of(heard.begin(), heard.end(), [&](const MuscleCollision& hit) { return hit.Muscle == head; }));
}

TEST_F(PuppetBehaviour, BlowsLoosenByDistanceAndImmunityShrugsThemOff) {
  const Ref<Puppet> puppet = Mannequin();
  RunGame(0.5f);
  const int hand = puppet->FirstMuscleIn(MuscleGroup::Hand);
  // The strength is capped at 1 before it spreads, and each joint on the way passes on three
  // quarters. So the hand gets 1, its neighbour 0.75, and the pelvis, four joints off, 0.75 to the
  // fourth, about 0.32. Spreading the raw 6 would give the neighbour 4.5.
  puppet->Unpin(hand, 6);
  EXPECT_FLOAT_EQ(puppet->Muscles()[hand].Loose, 1);
  EXPECT_FLOAT_EQ(puppet->Muscles()[hand - 1].Loose, 0.75f);
  EXPECT_NEAR(puppet->Muscles()[0].Loose, std::pow(0.75f, 4), 1e-5f);
  // Looseness wears off by itself, down to exactly zero, and this blow did not knock the figure
  // over.
  RunGame(1.5f);
  EXPECT_EQ(puppet->Muscles()[hand].Loose, 0);
  EXPECT_EQ(puppet->State().Value(), PuppetState::Puppet);

  puppet->Boost({.Immunity = 1, .Seconds = 2});
  puppet->Hit(puppet->FirstMuscleIn(MuscleGroup::Spine), 1, {}, {});
  EXPECT_EQ(puppet->Muscles()[0].Loose, 0);
  // The boost lasts 2 s, so at 2.1 s it has run out and the next blow counts in full.
  RunGame(2.1f);
  puppet->Unpin(0, 0.5f);
  EXPECT_FLOAT_EQ(puppet->Muscles()[0].Loose, 0.5f);
}

TEST_F(PuppetBehaviour, GetsUpByTheClipForHowItLiesOrStaysDownWithout) {
  for (const bool front : {false, true}) {
    const Ref<Puppet> puppet = Mannequin({front ? 5.0f : 0.0f, 0, 0});
    RunGame(0.5f);
    const int chest = puppet->FirstMuscleIn(MuscleGroup::Spine);
    // Facing +x, a push along +x topples it onto its back; along -x onto its front.
    puppet->Hit(chest, 1, {front ? 400.0f : -400.0f, 0, 0}, puppet->Muscles()[chest].Object().Position());
    RunGame(1);
    ASSERT_EQ(puppet->State().Value(), PuppetState::Unpinned);
    // The clip's first pose lies where the body lies, so nothing slides as it rises.
    std::optional<float> apart;
    // Measures once, on the first late phase in which the figure is getting up; after that the
    // value is set and the callback returns. Height is left out, as only sliding along the floor
    // matters.
    Subscription watch = OnPhase(Phase::Late).Subscribe([&] {
      if (puppet->State().Value() != PuppetState::GetUp || apart) return;
      Vec3 gap = puppet->Muscles()[0].Target->Position() - puppet->Muscles()[0].Object().Position();
      gap.y = 0;
      apart = Length(gap);
    });
    RunGame(2);
    EXPECT_EQ(puppet->Lying(), front ? LyingOn::Front : LyingOn::Back);
    EXPECT_EQ(puppet->GetUpClip(), front ? "GetUpFromFront" : "GetUpFromBack");
    ASSERT_TRUE(apart.has_value());
    EXPECT_LT(*apart, 0.08f) << (front ? "front" : "back");
    RunGame(2);
    EXPECT_EQ(puppet->State().Value(), PuppetState::Puppet);
    // Standing, this muscle is about 1.5 m up, so 1.4 tells a risen figure from one that is still
    // crouching or lying.
    EXPECT_GT(puppet->Muscles()[2].Object().Position().y, 1.4f);
  }
  const Ref<Puppet> crawler = Mannequin({-5, 0, 0});
  // With both clip names emptied it has no way up, whichever side it lands on. Six seconds are
  // longer than the two figures above needed to stand again.
  crawler->GetUpFromBack().clear();
  crawler->GetUpFromFront().clear();
  RunGame(0.5f);
  crawler->Hit(1, 1, {-400, 0, 0}, crawler->Muscles()[1].Object().Position());
  RunGame(6);
  EXPECT_EQ(crawler->State().Value(), PuppetState::Unpinned);
  EXPECT_EQ(crawler->GetUpClip(), "");
}

TEST_F(PuppetBehaviour, UnpinnedByTheGameItHangsUntilPutBack) {
  const Ref<Puppet> puppet = Mannequin();
  RunGame(0.5f);
  puppet->SetState(PuppetState::Unpinned);
  // A figure felled by a hit would have begun to rise within this time; one unpinned through
  // SetState waits for the game.
  RunGame(4);
  EXPECT_EQ(puppet->State().Value(), PuppetState::Unpinned);
  EXPECT_LT(PelvisOf(*puppet).y, 0.5f);
  // Put back lying far from its bones, it rises first.
  puppet->SetState(PuppetState::Puppet);
  // The state changes within the call itself, before any frame has run.
  EXPECT_EQ(puppet->State().Value(), PuppetState::GetUp);
  RunGame(2);
  EXPECT_EQ(puppet->State().Value(), PuppetState::Puppet);
  EXPECT_GT(puppet->Muscles()[2].Object().Position().y, 1.4f);
}

TEST_F(PuppetBehaviour, PutBackWithItsBonesInTheAirItFallsAndRises) {
  // As when a figure is let go where the finger took it while the game stood still: nothing moved it off its bones.
  const Ref<Puppet> puppet = Mannequin({0, 2, 0});
  puppet->SetState(PuppetState::Unpinned);
  puppet->SetState(PuppetState::Puppet);
  EXPECT_EQ(puppet->State().Value(), PuppetState::Unpinned);
  RunGame(1);
  EXPECT_LT(PelvisOf(*puppet).y, 0.6f);
  RunGame(5);
  EXPECT_EQ(puppet->State().Value(), PuppetState::Puppet);
  // The animated copy came down from 2 m as well; otherwise the figure would be pulled back into
  // the air.
  EXPECT_LT(puppet->TargetRoot()->Position().y, 0.1f);
  EXPECT_GT(puppet->Muscles()[2].Object().Position().y, 1.4f);
}

TEST_F(PuppetBehaviour, TeleportCarriesTheFigureAndItsTarget) {
  const Ref<Puppet> puppet = Mannequin();
  RunGame(0.5f);
  puppet->Teleport({20, 0, 0}, Quat());
  RunGame(0.5f);
  EXPECT_NEAR(Distance(puppet->TargetRoot()->Position(), {20, 0, 0}), 0, 1e-4f);
  // The allowed ball is centred 2 cm above the bone and has a radius of 2 cm, so the pelvis may be
  // up to 4 cm above its bone but not below it.
  EXPECT_LT(Distance(PelvisOf(*puppet), puppet->Muscles()[0].Target->Position() + Vec3(0, 0.02f, 0)), 0.02f);
  EXPECT_EQ(puppet->State().Value(), PuppetState::Puppet);
  EXPECT_LT(WidestGap(*puppet), 0.01f);
}

TEST_F(PuppetBehaviour, HoldsAPropSteadyAndLetsItGo) {
  const Ref<Puppet> puppet = Mannequin();
  const Ref<SceneObject> bat = Make(R"({"components": {"Rigidbody": {"mass": 3}, "PuppetProp": {},
    "BoxCollider": {"size": [0.06, 0.06, 0.7], "center": [0, 0, 0.3]}}})",
                                    {.Position = Vec3(3, 0.2f, 0)});
  RunGame(0.5f);
  ASSERT_EQ(puppet->PropSlots().size(), 1u);
  const Ref<PropSlot> slot = puppet->PropSlots()[0];
  int dropped = 0;
  slot->Dropped().Subscribe(*slot, [&](PuppetProp&) { ++dropped; });
  // This is a request: the slot takes the prop while the game runs, so the active prop is checked
  // after half a second.
  slot->SetRequestedProp(bat->Get<PuppetProp>());
  RunGame(0.5f);
  ASSERT_EQ(slot->ActiveProp(), bat->Get<PuppetProp>());
  EXPECT_EQ(bat->Get<PuppetProp>()->Holder(), puppet);
  const SceneObject& hand = slot->Self();
  // Kept in the hand's own space, so that the hand may sway and turn without it counting as slip.
  const Vec3 held = hand.ToLocal(bat->Position());
  float worst = 0;
  Subscription watch =
      OnPhase(Phase::Late).Subscribe([&] { worst = std::max(worst, Distance(hand.ToLocal(bat->Position()), held)); });
  RunGame(3);
  EXPECT_LT(worst, 0.01f);
  EXPECT_LT(Distance(puppet->Muscles()[8].Object().Position(), puppet->Muscles()[8].Target->Position()), 0.05f);
  EXPECT_EQ(puppet->State().Value(), PuppetState::Puppet);

  // An empty request lets go. The bat must then be an ordinary body again: falling under gravity,
  // without a joint, and able to collide with the hand that held it.
  slot->SetRequestedProp({});
  RunGame(1);
  EXPECT_EQ(dropped, 1);
  EXPECT_FALSE(slot->ActiveProp());
  EXPECT_TRUE(bat->Get<Rigidbody>()->UsesGravity());
  EXPECT_FALSE(bat->Get<Joint>());
  EXPECT_FALSE(IsIgnoringCollision(*bat->Get<Collider>(), *slot->Self().GetInParents<Collider>()));
}

TEST_F(PuppetBehaviour, APileOfThirtyCorpsesFallsAsleepAtEverySpeed) {
  for (const float speed : {1.0f, 0.1f, 2.0f}) {
    // At speeds 1, 0.1 and 2 the piles stand at x = 30, 3 and 60, since the earlier corpses stay
    // in the world.
    SetSpeed(speed);
    // Each pile well away from the last.
    const float x = 30 * speed;
    std::vector<Ref<Puppet>> pile;
    for (int i = 0; i < 30; ++i) {
      // Six layers of five lying figures, each layer across the one below.
      const float layer = static_cast<float>(i / 5);
      const float across = 0.6f * static_cast<float>(i % 5) - 1.2f;
      const bool turned = (i / 5) % 2 == 1;
      const Ref<SceneObject> body =
          Make(R"({"extends": "ragdoll/humanoid"})",
               {.Position = Vec3(x + (turned ? 0.9f : across), 0.3f + 0.45f * layer, turned ? across : -0.9f),
                .Rotation = Euler(-90, turned ? 90.0f : 0.0f, 0)});
      pile.push_back(body->Get<Puppet>());
      pile.back()->Kill();
    }
    const auto asleep = [&] {
      return std::all_of(pile.begin(), pile.end(), [](const Ref<Puppet>& body) { return AllAsleep(*body); });
    };
    const auto start = std::chrono::steady_clock::now();
    float asleepAt = -1;
    // Looks once per second of play and stops at the first moment when all are asleep. If 15 s go
    // by, asleepAt stays at -1 and the check after the loop fails.
    for (int second = 1; second <= 15 && asleepAt < 0; ++second) {
      RunGame(1);
      if (asleep()) asleepAt = static_cast<float>(second);
      for (const Ref<Puppet>& body : pile) ASSERT_TRUE(AllFinite(*body));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Reported, not checked, as it depends on the machine. A second of play takes 30 / speed
    // frames: 6 s at speed 2 are 90 frames, so 4.5 s of real time would print 50 ms.
    fmt::print("30 corpses at speed {}: asleep after {} s of play, {:.1f} ms a frame\n", speed, asleepAt,
               1000 * seconds / (asleepAt < 0 ? 15 : asleepAt) * speed / 30);
    EXPECT_GT(asleepAt, 0) << speed;
    // At rest, not frozen in the fall: it stays asleep.
    RunGame(1);
    EXPECT_TRUE(asleep()) << speed;
    for (const Ref<Puppet>& body : pile) EXPECT_LT(WidestGap(*body), 0.15f);
  }
}

TEST_F(PuppetBehaviour, BrokenMuscleListsAreRefused) {
  // An empty list, the chest listed ahead of the pelvis, the pelvis listed twice, and a flex range
  // whose lower end is above its upper end.
  for (const char* muscles : {R"([])", R"([{"body": "Ragdoll/Chest", "target": "Target/Chest"},
                                  {"body": "Ragdoll/Pelvis", "target": "Target/Pelvis"}])",
                              R"([{"body": "Ragdoll/Pelvis", "target": "Target/Pelvis"},
                                  {"body": "Ragdoll/Pelvis", "target": "Target/Pelvis"}])",
                              R"([{"body": "Ragdoll/Pelvis", "target": "Target/Pelvis"},
                                  {"body": "Ragdoll/Chest", "target": "Target/Chest", "flex": [30, -30]}])"}) {
    // The rest comes from the humanoid that other tests build without trouble, so the replaced
    // list is what makes it throw. The type of the exception is left open.
    EXPECT_ANY_THROW(Make(
        fmt::format(R"({{"extends": "ragdoll/humanoid", "components": {{"Puppet": {{"muscles": {}}}}}}})", muscles)))
        << muscles;
  }
}

}  // namespace
}  // namespace engine
