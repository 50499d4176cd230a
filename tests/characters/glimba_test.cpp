#include <gtest/gtest.h>

#include "characters/character.h"
#include "characters/damage/character_damage_handler.h"
#include "characters/glimba/flying_glimba_head.h"
#include "characters/glimba/glimba_character.h"
#include "characters/locomotion/custom_character_controller.h"
#include "characters/monster/monster_character_controller.h"
#include "characters/monster/ranged_attacks.h"
#include "characters/parts/character_part.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"
#include "sandbox/sandbox_scope.h"
#include "world/repository/factory.h"

namespace cast {

using namespace engine;

namespace {

// A Glimba and a mannequin on a wide floor of the sandbox's scope, which has no obstacle grid: every flight of the
// head is a straight one.
class GlimbaHead : public sandbox::SandboxScopeTest {
 protected:
  GlimbaHead() {
    Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [60, 1, 6]}}})",
         {.Position = Vec3(0, -0.5f, 0)});
    glimba = Spawn("Glimba", {-1, 0, 0}, 90).As<GlimbaCharacter>();
    bob = Spawn("slim", {3, 0, 0}, -90);
    RunFrames(10);
  }
  Ref<Character> Spawn(std::string_view id, Vec3 at, float yaw) {
    const Ref<Character> made =
        scope->Get<world::IMainFactory>().Create<Character>(std::string(id), at, Euler(0, yaw, 0));
    made->EnableColliders();
    RunFrames(1);
    return made;
  }
  // The record the mind would make of the mannequin.
  BTreeTarget Bob() const {
    BTreeTarget target(&bob->RagdollRig().Muscles()[0].Object(), &bob->Self(), &bob->Health(),
                       Ref<Object>(bob->HeadProvider().Get()));
    target.IsCharacter = true;
    return target;
  }
  FlyingGlimbaHead& Head() const { return glimba->FlyingHead(); }
  // Runs frames until `done` holds, at most `seconds` of them.
  bool RunUntil(float seconds, const std::function<bool()>& done) {
    for (int frame = 0; frame < static_cast<int>(seconds * 30); ++frame) {
      if (done()) return true;
      RunFrames(1);
    }
    return done();
  }
  static world::DamageArgs Shot(const SceneObject& at, float amount) {
    return world::DamageArgs(amount, {}, at.Position(), world::HitType::RayCast, {}, {-1, 0, 0});
  }

  Ref<GlimbaCharacter> glimba;
  Ref<Character> bob;
};

TEST_F(GlimbaHead, AFlightCutsTheHeadLooseFlashesTheTargetAndJoinsTheNeckAgain) {
  Rigidbody& body = *Head().Part().Body();
  const float mass = body.Mass();
  const ActivityHandle flight = glimba->Run(glimba->KillEnemy(Bob()));

  EXPECT_TRUE(glimba->DisconnectedHead());
  EXPECT_TRUE(Head().Part().Block()) << "a flying head cannot be dragged";
  EXPECT_FLOAT_EQ(body.Mass(), FlyingGlimbaHead::kFlightMass);
  EXPECT_TRUE(Head().Legs().IsActiveSelf());
  EXPECT_TRUE(Head().TreeEnabled());
  EXPECT_FALSE(Head().BlockUpdate);

  // While the head is away the body keeps its state and weights, whatever asks.
  const float pin = glimba->RagdollRig().PinWeight();
  glimba->SetPuppetState(RagdollState::Unpinned);
  glimba->SetPuppetWeight(0.1f, 0.1f, false, 0);
  EXPECT_EQ(glimba->State(), RagdollState::Puppet);
  EXPECT_FLOAT_EQ(glimba->RagdollRig().PinWeight(), pin);

  ASSERT_TRUE(RunUntil(6, [&] { return bob->Locomotion().IsStunned(); })) << "the head's flash stuns the target";
  EXPECT_GT(glimba->GetFlashAttack()->Landed(), 0);
  EXPECT_FALSE(Head().OnlyMove()) << "it stays over the target while the flash lasts";

  ASSERT_TRUE(RunUntil(4, [&] { return Head().OnlyMove(); }));
  // Home is the neck, in a straight line where there is no grid: the path starts where the head is, rests at the
  // neck and is closed by the body's root.
  ASSERT_EQ(Head().Path().size(), 3u);
  EXPECT_NEAR(Length(Head().Path()[1] - glimba->HeadPosition()), 0, 0.05f);
  EXPECT_NEAR(Length(Head().Path()[2] - glimba->Body().Position()), 0, 0.05f);

  ASSERT_TRUE(RunUntil(6, [&] { return !flight.IsRunning(); })) << "the flight ends once the head is back";
  EXPECT_FALSE(glimba->DisconnectedHead());
  EXPECT_FALSE(Head().Part().Block());
  EXPECT_FLOAT_EQ(body.Mass(), mass);
  EXPECT_FALSE(Head().Legs().IsActiveSelf());
  EXPECT_FALSE(Head().TreeEnabled());
  EXPECT_TRUE(Head().BlockUpdate);
  EXPECT_EQ(Head().Screenings(), 1) << "one flash a flight";
  RunFrames(30);
  EXPECT_LT(Length(Head().Self().Position() - glimba->HeadPosition()), 0.5f) << "the head sits on the neck again";
  glimba->SetPuppetState(RagdollState::Unpinned);
  EXPECT_EQ(glimba->State(), RagdollState::Unpinned) << "a joined head no longer holds the body's state";
}

TEST_F(GlimbaHead, TheWayHomeHoldsWhateverBecomesOfTheTarget) {
  struct Case {
    const char* name;
    // Seconds into the flight at which the mannequin dies; below zero, once the head has turned back.
    float deathAfter;
    // How far the body is carried once the head has turned back.
    float bodyMoves = 0;
  };
  for (const Case& test : {Case{"dies on the approach", 0.1f}, Case{"dies once the head turned back", -1},
                           Case{"the body is carried off as the head comes back", -1, -1.8f}}) {
    SCOPED_TRACE(test.name);
    if (!bob) bob = Spawn("slim", {3, 0, 0}, -90);
    RunFrames(5);
    const ActivityHandle flight = glimba->Run(glimba->KillEnemy(Bob()));
    if (test.deathAfter >= 0) {
      RunFor(test.deathAfter);
      bob->HealthRecord().Died({});
      // A lost target turns the head back a quarter of a second later, with no flash.
      RunFrames(3);
      EXPECT_FALSE(Head().OnlyMove());
      RunFor(FlyingGlimbaHead::kTurnBackDelay + 0.1f);
      EXPECT_TRUE(Head().OnlyMove());
    } else {
      ASSERT_TRUE(RunUntil(8, [&] { return Head().OnlyMove(); }));
      if (test.bodyMoves != 0) {
        RunFor(0.6f);
        const Vec3 at = glimba->Body().Position();
        glimba->RagdollRig().Teleport(at + Vec3(test.bodyMoves, 0, 0), glimba->Body().Rotation());
      }
      // The old target's death, long after, must not take the way home away.
      bob->HealthRecord().Died({});
      RunFrames(1);
      EXPECT_TRUE(Head().CurrentClosest.IsActive());
      EXPECT_TRUE(Head().PathIsValid() || Head().DistanceToTarget() < FlyingGlimbaHead::kHomeDistance);
    }
    ASSERT_TRUE(RunUntil(8, [&] { return !flight.IsRunning(); })) << "the head always comes home";
    EXPECT_FALSE(glimba->DisconnectedHead());
    bob->Self().Destroy();
    RunFrames(2);
  }
}

TEST_F(GlimbaHead, AHitInFlightCostsTheHeadAloneAndTheHeadsDeathIsTheBodys) {
  float headHealth = Head().Health().CurrentHealth();
  world::DamageArgs onBody = Shot(Head().Self(), 10);
  Head().GetDamage(onBody);
  EXPECT_LT(Head().Health().CurrentHealth(), headHealth);
  EXPECT_LT(glimba->Health().CurrentHealth(), glimba->Health().MaxHealth()) << "on the body a hit costs both";
  headHealth = Head().Health().CurrentHealth();

  glimba->DisconnectHead();
  RunFrames(2);
  const float bodyHealth = glimba->Health().CurrentHealth();
  world::DamageArgs inFlight = Shot(Head().Self(), 10);
  Head().GetDamage(inFlight);
  EXPECT_FLOAT_EQ(Head().Health().CurrentHealth(), headHealth - 10);
  EXPECT_FLOAT_EQ(glimba->Health().CurrentHealth(), bodyHealth);
  EXPECT_FALSE(glimba->TempDead);

  world::DamageArgs last = Shot(Head().Self(), 1000);
  Head().GetDamage(last);
  EXPECT_TRUE(Head().Health().IsDead());
  EXPECT_TRUE(glimba->TempDead) << "the head's death kills the body";
  EXPECT_TRUE(glimba->Health().IsDead());
  EXPECT_FALSE(Head().IsActive());
  EXPECT_EQ(Head().StayOnAir(), NodeStatus::Failure) << "a dead head stops hovering and falls";
}

TEST_F(GlimbaHead, TheBodysDeathKillsTheHeadOnce) {
  int headDeaths = 0;
  Lifetime watch;
  Head().Health().OnDied()->Subscribe(watch, [&] { ++headDeaths; });
  world::DamageArgs args = Shot(glimba->Body(), 1000);
  glimba->Death(world::PartType::Body, args);
  EXPECT_TRUE(Head().Health().IsDead());
  EXPECT_EQ(headDeaths, 1) << "the death that comes back from the head ends at once";
}

TEST_F(GlimbaHead, AHeadSetTooFarFromThePelvisToComeHomeIsRefused) {
  EXPECT_ANY_THROW(Make(R"({"extends": "characters/monsters/glimba",
                            "components": {"Character": {"_headOffset": [0, 1.2, 0]}}})"));
}

}  // namespace
}  // namespace cast
