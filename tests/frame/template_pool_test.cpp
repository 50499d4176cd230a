/*
 * Checks how a scope finds its one instance of a singleton component, and how a pool makes, lends
 * and takes back copies of a template. The singleton tests build small object trees from JSON, let
 * a frame run, then ask the scope what it holds and count the logged errors.
 */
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
// Registered by name so that the JSON trees below can ask for the component.
REGISTER_TYPE(PaintProbe);

class SceneSingletons : public WorldTest {};

TEST_F(SceneSingletons, TheScopeHoldsTheFirstInItsTreeAndAMissingOneIsLogged) {
  const Ref<SceneObject> empty = Make(R"({"components": {"ScopeRoot": {}}})");
  RunFrames(1);
  EXPECT_FALSE(PaintProbe::Instance(*ScopeOn(empty)));
  EXPECT_EQ(TakeErrors().size(), 1u);

  const Ref<SceneObject> root = Make(R"({"components": {"ScopeRoot": {}}, "children": {
      "First": {"components": {"PaintProbe": {}}}, "Second": {"components": {"PaintProbe": {}}},
      "Off": {"active": false, "components": {"PaintProbe": {}}}}})");
  RunFrames(1);
  EXPECT_EQ(TakeErrors().size(), 1u) << "the duplicate is told of, the switched-off one passed over quietly";
  const Ref<PaintProbe> first = root->Find("First")->Get<PaintProbe>();
  EXPECT_EQ(PaintProbe::Instance(*ScopeOn(root)), first);
  EXPECT_EQ(first->Awoken, 1);
  EXPECT_EQ(root->Find("Second")->Get<PaintProbe>()->Awoken, 0);

  // Another scope has one of its own; gone with its object, a scope's is gone.
  EXPECT_FALSE(ScopeOn(empty)->Find<PaintProbe>());
  // The scope is asked again only after a frame has passed since the destruction.
  root->Find("First")->Destroy();
  RunFrames(1);
  EXPECT_FALSE(ScopeOn(root)->Find<PaintProbe>());
}

TEST_F(SceneSingletons, APoolNamesItsCopiesAfterTheTemplateAndTellsOfEach) {
  const Ref<SceneObject> holder = SceneObject::Create("Projectiles");
  int made = 0;
  ParamPool<ParticleSystem> pool(Template("effects/dust_puff"), holder, [&](ParticleSystem&) { ++made; });
  pool.Prewarm(2);
  const Ref<ParticleSystem> taken = pool.Get();
  EXPECT_EQ(taken->Self().Name(), "dust_puff");
  // Get hands out one of the two prewarmed copies, so no third is made.
  EXPECT_EQ(made, 2);
  pool.Release(taken);
  // A second release is refused by throwing, and the count of 2 afterwards shows that the copy was
  // not put back twice.
  EXPECT_THROW(pool.Release(taken), std::logic_error);
  EXPECT_EQ(pool.CountInactive(), 2);
}

}  // namespace
}  // namespace frame
