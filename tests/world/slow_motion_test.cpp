/*
 * Tests which deaths start slow motion, how it runs and how it ends, by publishing death messages
 * on the bus and reading the time scale and the service's active flag. The services live in a
 * scope that Build replaces, which stands for a change of scene.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/container/scope_builder.h"
#include "engine/reactive/message_bus.h"
#include "frame/audio/audio_service.h"
#include "frame/data/tuning_data.h"
#include "frame/services/scene_loader.h"
#include "frame/services/time_services.h"
#include "support/world_test.h"
#include "world/messages/bus_messages.h"
#include "world/services/slow_motion_service.h"

namespace world {
namespace {

OnCharacterDiedMessage Death(PartType part, HitType hit) {
  return OnCharacterDiedMessage({}, DamageArgs(100, {}, Vec3(0), hit), part);
}

class SlowMotion : public WorldTest {
 protected:
  SlowMotion() { Build(); }
  ~SlowMotion() override { _scope->Dispose(); }

  // A fresh scene scope, as each sandbox makes its own.
  void Build() {
    if (_scope) _scope->Dispose();
    _scope = std::make_unique<Scope>();
    ScopeBuilder builder(*_scope);
    builder.AddAsset(LoadAsset<SlowMoData>("data/slow_mo"));
    builder.Add<SceneLoaderService, ISceneLoaderService>();
    builder.Add<TimeScaleService, ITimeScaleService>();
    builder.Add<AudioFactory, IAudioFactory>();
    builder.Add<AudioService, IAudioService>();
    builder.Add<SlowMotionService>();
    _scope->Build();
  }
  ITimeScaleService& Speed() { return _scope->Get<ITimeScaleService>(); }
  // Looked up at each call, as Build replaces the service and a reference kept across it would
  // dangle.
  const SlowMotionService& Service() { return _scope->Get<SlowMotionService>(); }

 private:
  std::unique_ptr<Scope> _scope;
};

TEST_F(SlowMotion, OnlyAKillingHeadShotAtFullSpeedStartsIt) {
  struct Case {
    PartType part;
    HitType hit;
    bool starts;
  };
  // The first row is the one that starts it, and the others change the part or the hit. The last
  // adds Laser to RayCast, so a check of the RayCast bit alone would not be enough.
  const Case cases[] = {
      {PartType::Head, HitType::RayCast, true},
      {PartType::Body, HitType::RayCast, false},
      {PartType::Head, HitType::Explosion, false},
      {PartType::Head, HitType::Melee, false},
      {PartType::Head, HitType::RayCast | HitType::Laser, false},
  };
  for (const Case& c : cases) {
    Bus().Publish(Death(c.part, c.hit));
    EXPECT_EQ(Service().IsActive(), c.starts) << int(c.part) << " " << int(c.hit);
    // A fresh scope for the next case, or the slow motion begun by the first would still be active
    // in it.
    Build();
    EXPECT_FALSE(Service().IsActive());
  }
}

TEST_F(SlowMotion, EasesDownHoldsEasesBackAndEndsOnce) {
  const size_t soundsBefore = SystemOf<AudioSystem>().Played().size();
  Bus().Publish(Death(PartType::Head, HitType::RayCast));
  Bus().Publish(Death(PartType::Head, HitType::RayCast));
  RunFor(0.4f);
  EXPECT_FLOAT_EQ(Time().Scale(), SlowMotionService::kSlowSpeed);
  EXPECT_EQ(SystemOf<AudioSystem>().Played().size(), soundsBefore + 1);
  // By 3.7 seconds in all the speed is back to 1 but the service is still active; it ends by 6.8,
  // and a new death can then start it again.
  RunFor(3.3f);
  EXPECT_FLOAT_EQ(Time().Scale(), 1);
  EXPECT_TRUE(Service().IsActive());
  RunFor(3.1f);
  EXPECT_FALSE(Service().IsActive());
  Bus().Publish(Death(PartType::Head, HitType::RayCast));
  EXPECT_TRUE(Service().IsActive());
}

TEST_F(SlowMotion, ASlowedGameStartsNothing) {
  (void)Speed().SmoothScaleChange(0.97f);
  RunFor(0.4f);
  Bus().Publish(Death(PartType::Head, HitType::RayCast));
  EXPECT_FALSE(Service().IsActive());
}

TEST_F(SlowMotion, LeavingTheSceneMidwayLetsTheNextSceneSlowDown) {
  Bus().Publish(Death(PartType::Head, HitType::RayCast));
  RunFor(1);
  Build();
  EXPECT_FALSE(Service().IsActive());
  // Full speed must be back here: a slowed game starts nothing, so a scale left over from the old
  // scene would block the next death.
  EXPECT_FLOAT_EQ(Time().Scale(), 1);
  Bus().Publish(Death(PartType::Head, HitType::RayCast));
  EXPECT_TRUE(Service().IsActive());
}

}  // namespace
}  // namespace world
