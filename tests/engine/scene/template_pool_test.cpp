/*
 * Tests two pools: a general one that works through callbacks, and one that keeps switched-off
 * copies of a template under a holder object. The first is checked with plain integers, the second
 * with a component that logs its steps, so reuse shows as an enable without a new create or start.
 * The later tests run scene loads to see what becomes of copies in use, dead copies and the
 * holder.
 */
#include "engine/scene/template_pool.h"

#include <gmock/gmock.h>

#include "engine/content/fields.h"
#include "support/world_test.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Writes down the steps of its copies, in order.
class PooledSpark final : public Component {
 public:
  // One log for all copies, so the fixture has to clear it before each test.
  static inline std::vector<std::string> Log;
  void CreateStep() override { Log.push_back("create"); }
  void EnableStep() override { Log.push_back("enable"); }
  void StartStep() override { Log.push_back("start"); }
  void DisableStep() override { Log.push_back("disable"); }
};

REGISTER_TYPE(PooledSpark);

class TemplatePoolTest : public WorldTest {
 protected:
  TemplatePoolTest() {
    PooledSpark::Log.clear();
    Write("test/spark", R"({"position": [0, 1, 0], "components": {"PooledSpark": {}}})");
    Write("Scenes/Empty", "{}");
  }
};

TEST(ObjectPool, HandsOutWhatWasGivenBackNewestFirst) {
  int made = 0;
  std::vector<std::string> log;
  ObjectPool<int> pool([&] { return ++made; },
                       {.Taken = [&](int& n) { log.push_back(fmt::format("take {}", n)); },
                        .Returned = [&](int& n) { log.push_back(fmt::format("back {}", n)); },
                        .Discarded = [&](int& n) { log.push_back(fmt::format("drop {}", n)); },
                        .IsUsable = [](const int& n) { return n != 2; }},
                       2);
  // Only 1 and 2 are made, as the pool is then full. Take tries 2 first, finds it unusable and
  // drops it without calling Discarded, then gives 1. With nothing left, the next Take makes 3.
  pool.Prewarm(5);
  EXPECT_EQ(pool.KeptCount(), 2) << "no more than the pool holds";
  EXPECT_EQ(pool.Take(), 1) << "2 is unusable and dropped";
  EXPECT_EQ(pool.Take(), 3);
  pool.Return(3);
  EXPECT_THROW(pool.Return(3), std::logic_error);
  pool.Return(1);
  // The pool already keeps 3 and 1, so 7 passes through Returned and is then discarded.
  pool.Return(7);
  EXPECT_THAT(log, ElementsAre("take 1", "take 3", "back 3", "back 1", "back 7", "drop 7"));
}

TEST_F(TemplatePoolTest, KeptCopiesWaitSwitchedOffAndComeOutLikeNewOnes) {
  TemplatePool pool(Template("test/spark"));
  pool.Prewarm(2);
  EXPECT_THAT(PooledSpark::Log, ElementsAre("create", "create")) << "nothing is enabled in the holder";
  EXPECT_EQ(pool.KeptCount(), 2);

  const Ref<SceneObject> stand = SceneObject::Create("Stand");
  const Ref<PooledSpark> spark = pool.Take<PooledSpark>({.Position = Vec3(3, 0, 0), .Parent = stand});
  EXPECT_EQ(spark->Self().Parent(), stand);
  EXPECT_TRUE(spark->Self().IsActive());
  EXPECT_EQ(spark->Self().Position(), Vec3(3, 0, 0));
  spark->Self().SetLocalScale(Vec3(5));
  // Lets the copy have its start step, which the log below must show only once although the copy
  // is taken twice.
  RunFrames();
  pool.Return(&spark->Self());
  EXPECT_THROW(pool.Return(&spark->Self()), std::logic_error);
  EXPECT_FALSE(spark->Self().IsActive());

  const Ref<PooledSpark> again = pool.Take<PooledSpark>();
  EXPECT_EQ(again, spark) << "the newest returned comes out first";
  EXPECT_EQ(again->Self().LocalPose().Position, Vec3(0, 1, 0)) << "with the template's own pose";
  EXPECT_EQ(again->Self().LocalScale(), Vec3(1));
  EXPECT_FALSE(again->Self().Parent());
  EXPECT_THAT(PooledSpark::Log, ElementsAre("create", "create", "enable", "start", "disable", "enable"));
}

TEST_F(TemplatePoolTest, CopiesOutAtASceneLoadComeBackAndDeadOnesAreForgotten) {
  std::vector<std::string> made;
  // The callback runs when a copy is made, not when one is reused: four takes below leave three
  // names.
  TemplatePool pool(Template("test/spark"), {}, [&](SceneObject& copy) { made.push_back(copy.Name()); });
  // Copies return to the holder at a load, so it must outlive the scene for them to survive.
  pool.Holder()->KeepAcrossScenes();
  const Ref<SceneObject> kept = pool.Take();
  const Ref<SceneObject> lost = pool.Take();
  lost->Destroy();
  RunFrames();
  World::Current().LoadScene("Empty");
  RunFrames();
  EXPECT_TRUE(kept);
  EXPECT_EQ(kept->Parent(), pool.Holder());
  EXPECT_EQ(pool.KeptCount(), 1);
  EXPECT_EQ(pool.OutCount(), 0);
  EXPECT_EQ(pool.Take(), kept);
  EXPECT_NE(pool.Take(), kept);
  EXPECT_THAT(made, ElementsAre("spark", "spark", "spark")) << "each new copy, named after the template";
}

TEST_F(TemplatePoolTest, AHolderThatDiesWithTheSceneIsMadeAgain) {
  TemplatePool pool(Template("test/spark"));
  pool.Prewarm(1);
  World::Current().LoadScene("Empty");
  RunFrames();
  // The load took the holder and its warmed copy along, so this take has to build both anew.
  EXPECT_TRUE(pool.Take()->IsActive());
  EXPECT_TRUE(pool.Holder());
}

}  // namespace
}  // namespace engine
