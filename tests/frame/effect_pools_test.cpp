/*
 * Pooled effects and sound sources are lent, returned and counted here. The fixture builds a scope
 * with the pools over three effects of different limits, and the tests reach the concrete
 * factories through it to read how many items are kept and how many are out. Effects come back by
 * hand, on a timer, or when their borrower or parent is destroyed; one-shot sources come back
 * after their clip.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_clip.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"
#include "frame/scene_pools.h"
#include "support/world_test.h"

namespace frame {
namespace {

// Every effect shares one template, so the pools differ only in name, limit and duration.
ParticleData Effect(std::string name, int maxCount, float duration = 0.3f) {
  ParticleData data;
  data.Name = std::move(name);
  data.MaxCount = maxCount;
  data.Particle = Template("effects/dust_puff");
  data.Duration = duration;
  return data;
}

// The pools and the sound service in a scope of their own, as a scene makes them.
class ScenePools : public WorldTest {
 protected:
  ScenePools() {
    auto effects = std::make_shared<VFXData>();
    effects->ParticleData = {Effect("Dust", 5), Effect("Single", 1), Effect("Blood", 10, 0.2f)};
    ScopeBuilder builder(_scope);
    AddScenePools(builder, effects);
    _scope.Build();
  }
  // Disposed in the destructor's body, so the pools are torn down while the base fixture is still
  // whole.
  ~ScenePools() override { _scope.Dispose(); }

  // The counts are read from the concrete class. Were another implementation registered, the
  // reference cast would throw std::bad_cast.
  VFXFactory& Effects() { return dynamic_cast<VFXFactory&>(_scope.Get<IVFXFactory>()); }
  IAudioService& Sound() { return _scope.Get<IAudioService>(); }
  AudioFactory& Sources() { return dynamic_cast<AudioFactory&>(_scope.Get<IAudioFactory>()); }
  ITimeScaleService& Speed() { return _scope.Get<ITimeScaleService>(); }

  static long TimesPlayed(std::string_view clip) {
    const auto& played = SystemOf<AudioSystem>().Played();
    return std::count(played.begin(), played.end(), clip);
  }

 private:
  Scope _scope;
};

TEST_F(ScenePools, HalfOfEachLimitIsMadeAheadAndTheLimitHolds) {
  VFXFactory& effects = Effects();
  // Half is rounded down: a limit of 5 gives 2 and a limit of 1 gives none, so the first "Single"
  // is made on demand.
  EXPECT_EQ(effects.CountKept("Dust"), 2);
  EXPECT_EQ(effects.CountKept("Single"), 0);

  Ref<ParticleSystem> first, second;
  ASSERT_TRUE(effects.TryGetParticle("Single", first));
  EXPECT_TRUE(first->Self().IsActive());
  // The limit includes what is lent out, so the pool refuses until the first effect is released,
  // and then lends that same one again.
  EXPECT_FALSE(effects.TryGetParticle("Single", second));
  EXPECT_FALSE(second);
  effects.Release("Single", first);
  EXPECT_FALSE(first->Self().IsActive());
  EXPECT_TRUE(effects.TryGetParticle("Single", second));
  EXPECT_EQ(second, first);

  // The variable still holds the effect lent above, so this shows that a failed request clears its
  // output.
  EXPECT_FALSE(effects.TryGetParticle("Nothing", second));
  EXPECT_FALSE(second);
  effects.Release("Nothing", first);
  EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(ScenePools, AnEffectComesBackWhenItsBorrowerOrItsParentIsDestroyed) {
  VFXFactory& effects = Effects();
  const Ref<SceneObject> borrower = SceneObject::Create("Wound");
  Ref<ParticleSystem> lent, parented, kept;
  ASSERT_TRUE(effects.TryGetParticle("Dust", lent, *borrower));
  ASSERT_TRUE(effects.TryGetParticle("Dust", parented));
  ASSERT_TRUE(effects.TryGetParticle("Dust", kept, *borrower));
  const Ref<SceneObject> limb = SceneObject::Create("Limb");
  parented->Self().SetParent(limb);
  // Given back by hand, the third no longer belongs to the borrower: it must not come back a second time.
  effects.Release("Dust", kept);
  ASSERT_TRUE(effects.TryGetParticle("Dust", kept));
  EXPECT_EQ(effects.CountOut("Dust"), 3);

  // Three are out. The borrower's end returns the first and the limb's end returns the second,
  // detached in time to survive. The third was lent again without a borrower, so it stays out and
  // active: 3 - 2 = 1.
  borrower->Destroy();
  limb->Destroy();
  RunFrames(1);
  EXPECT_TRUE(parented) << "the effect died with the limb";
  EXPECT_TRUE(lent);
  EXPECT_EQ(effects.CountOut("Dust"), 1);
  EXPECT_TRUE(kept->Self().IsActive());
}

TEST_F(ScenePools, AutoReleasedEffectsDrainOnceTheirParticlesAreOut) {
  VFXFactory& effects = Effects();
  for (int i = 0; i < 4; ++i) {
    Ref<ParticleSystem> blood;
    ASSERT_TRUE(effects.TryGetParticle("Blood", blood));
    effects.AutoRelease("Blood", blood);
  }
  // Half of the 0.2 s duration has passed, so all four are still out. Two seconds later they are
  // back, and the pool still holds the 5 made ahead: nothing extra was created.
  RunFor(0.1f);
  EXPECT_EQ(effects.CountOut("Blood"), 4);
  RunFor(2);
  EXPECT_EQ(effects.CountOut("Blood"), 0);
  EXPECT_EQ(effects.CountKept("Blood"), 5);
}

TEST_F(ScenePools, AClipStartsOnceInFourFramesAndItsSourceComesBackAfterIt) {
  const auto tap = LoadAsset<SoundClip>("sounds/tap");
  const auto thud = LoadAsset<SoundClip>("sounds/thud");
  IAudioService& sound = Sound();
  sound.PlayOneShot(tap, Vec3(0), 1);
  // Dropped although its position differs: the guard goes by clip, not by place. The other clip
  // starts in the same frame, and tap is refused again after three frames but accepted after four.
  sound.PlayOneShot(tap, Vec3(1), 1);
  sound.PlayOneShot(thud, Vec3(0), 1);
  RunFrames(3);
  sound.PlayOneShot(tap, Vec3(0), 1);
  EXPECT_EQ(TimesPlayed("tap"), 1);
  EXPECT_EQ(TimesPlayed("thud"), 1);
  RunFrames(1);
  sound.PlayOneShot(tap, Vec3(0), 1);
  EXPECT_EQ(TimesPlayed("tap"), 2);

  sound.PlayOneShot(std::span<const Asset<SoundClip>>(), Vec3(0), 1);
  sound.Mute(true);
  sound.PlayOneShot(thud, Vec3(0), 1);
  // Unlike a one-shot, this hands a source back even when muted. It does not play, and the caller
  // releases it.
  const Ref<AudioSource> silent = sound.Play(thud, Vec3(0), 1);
  EXPECT_FALSE(silent->IsPlaying());
  sound.Release(silent);
  EXPECT_EQ(TimesPlayed("thud"), 1);

  // Every one-shot source is back once its clip has had its length of game time.
  RunFor(std::max(tap->Length(), thud->Length()) + 0.1f);
  EXPECT_EQ(Sources().KeptCount(), 3);
  EXPECT_FLOAT_EQ(Sources().Create()->Pitch(), 1);
}

TEST_F(ScenePools, TheMixersPitchFollowsTheGameSpeed) {
  (void)Speed().SmoothScaleChange(0.3f);
  // The speed changes gradually, so the pitch is read once the target has been reached. It follows
  // all the way down to zero.
  RunFor(0.4f);
  EXPECT_FLOAT_EQ(SystemOf<AudioSystem>().Pitch(), 0.3f);
  (void)Speed().SmoothScaleChange(0);
  RunFor(0.4f);
  EXPECT_FLOAT_EQ(SystemOf<AudioSystem>().Pitch(), 0);
}

}  // namespace
}  // namespace frame
