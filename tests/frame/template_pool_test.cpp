#include <gtest/gtest.h>

#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"
#include "frame/utils/param_pool.h"
#include "frame/utils/singleton.h"
#include "support/world_test.h"

namespace frame {
namespace {

class PaintProbe final : public Singleton<PaintProbe> {
 public:
  int Awoken = 0;

 protected:
  void AwakeSingleton() override { ++Awoken; }
};
REGISTER_TYPE(PaintProbe);

class SceneSingletons : public WorldTest {};

TEST_F(SceneSingletons, TheFirstToWakeIsTheInstanceAndAMissingOneIsLogged) {
  EXPECT_FALSE(PaintProbe::Instance());
  EXPECT_EQ(TakeErrors().size(), 1u);

  const Ref<SceneObject> first = Make(R"({"components": {"PaintProbe": {}}})");
  const Ref<SceneObject> second = Make(R"({"components": {"PaintProbe": {}}})");
  EXPECT_EQ(TakeErrors().size(), 1u) << "the duplicate is told of";
  EXPECT_EQ(PaintProbe::Instance(), first->Get<PaintProbe>());
  EXPECT_EQ(first->Get<PaintProbe>()->Awoken, 1);
  EXPECT_EQ(second->Get<PaintProbe>()->Awoken, 0);

  // Gone with its object, the next one is found by search and set up then.
  first->Destroy();
  RunFrames(1);
  EXPECT_FALSE(PaintProbe::InstanceIsNotNull());
  EXPECT_EQ(PaintProbe::Instance(), second->Get<PaintProbe>());
  EXPECT_EQ(second->Get<PaintProbe>()->Awoken, 1);
}

TEST_F(SceneSingletons, APoolNamesItsCopiesAfterTheTemplateAndTellsOfEach) {
  const Ref<SceneObject> holder = SceneObject::Create("Projectiles");
  int made = 0;
  ParamPool<ParticleSystem> pool(Template("effects/dust_puff"), holder, [&](ParticleSystem&) { ++made; });
  pool.Prewarm(2);
  const Ref<ParticleSystem> taken = pool.Get();
  EXPECT_EQ(taken->Self().Name(), "dust_puff");
  EXPECT_EQ(made, 2);
  pool.Release(taken);
  EXPECT_THROW(pool.Release(taken), std::logic_error);
  EXPECT_EQ(pool.CountInactive(), 2);
}

}  // namespace
}  // namespace frame
