/*
 * Tests how the factory, the message bus and the sandbox repository keep in step. The factory
 * makes objects from ids and the repository counts those that are live, while the fixture records
 * the type of every EntityRepositoryEvent sent on the bus. The tests then compare the count with
 * that record after objects are made, refused, destroyed or announced by hand.
 */
#include <gtest/gtest.h>

#include "characters/character.h"
#include "engine/container/scope_root.h"
#include "engine/reactive/message_bus.h"
#include "engine/scene/world.h"
#include "sandbox/objects/common_obj.h"
#include "sandbox/sandbox_scope.h"
#include "support/world_test.h"
#include "world/repository/factory.h"

namespace sandbox {
namespace {

using world::EntityEventType;
using world::EntityRepositoryEvent;

// The project's scope and a sandbox scope over it, with the shipped tables.
class SandboxScope : public WorldTest {
 protected:
  // The project's template comes first because the sandbox scope lies over it, and a frame runs
  // before the scope is looked up on its root.
  SandboxScope() {
    Template("app/project").Instantiate();
    const Ref<SceneObject> root = Make(kSandboxScope);
    RunFrames(1);
    scope = ScopeOn(root);
    Bus().Subscribe<EntityRepositoryEvent>(
        listener, [this](const EntityRepositoryEvent& event) { events.push_back(event.Type); });
  }

  world::IMainFactory& Factory() { return scope->Get<world::IMainFactory>(); }
  world::ISandboxRepository& Repository() { return scope->Get<world::ISandboxRepository>(); }

  Ref<Scope> scope;
  Lifetime listener;
  std::vector<EntityEventType> events;
};

TEST_F(SandboxScope, MadeObjectsJoinTheRepositoryAndLeaveItWhenDestroyed) {
  const Ref<world::AbstractObject> crate = Factory().Create<world::AbstractObject>("crate", {3, 1, 0}, Euler(0, 0, 40));
  ASSERT_TRUE(crate);
  EXPECT_EQ(crate->NameKey(), "crate");
  // Props keep their template's turn whatever is asked.
  EXPECT_NEAR(Angle(crate->Self().Rotation(), Quat()), 0, 1e-3f);
  EXPECT_EQ(Repository().AbstractObjects().Count().Value(), 1);
  crate->Self().Destroy();
  // The count is read after a frame, once the destruction has gone through.
  RunFrames(1);
  EXPECT_EQ(Repository().AbstractObjects().Count().Value(), 0);
  EXPECT_EQ(events, (std::vector{EntityEventType::Added, EntityEventType::Destroyed}));
}

TEST_F(SandboxScope, AnUnknownIdIsLoggedAndGivesNone) {
  EXPECT_FALSE(Factory().Create<world::AbstractObject>("no such thing"));
  // "crate" is a known id, but not for a character, so asking for it by the wrong type also gives
  // none.
  EXPECT_FALSE(Factory().Create<cast::Character>("crate"));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Repository().AbstractObjects().Count().Value(), 0);
}

TEST_F(SandboxScope, AnAddedEventFromElsewhereIsNotStored) {
  const Ref<world::AbstractObject> crate = Factory().Create<world::AbstractObject>("crate", {0, 1, 0});
  Bus().Publish(EntityRepositoryEvent{EntityEventType::Added, crate});
  // The factory has already stored this crate, so the repeated event must leave the count at one.
  EXPECT_EQ(Repository().AbstractObjects().Count().Value(), 1);
  // A second end removes nothing more.
  Bus().Publish(EntityRepositoryEvent{EntityEventType::Destroyed, crate});
  Bus().Publish(EntityRepositoryEvent{EntityEventType::Destroyed, crate});
  // The first event alone takes the crate off the list, though the object itself was never
  // destroyed.
  EXPECT_EQ(Repository().AbstractObjects().Count().Value(), 0);
}

TEST_F(SandboxScope, AFallenPropIsDestroyedByItsFactory) {
  // Made far below the yard, so it counts as fallen from the start and is gone within three
  // frames, with no Destroy call here.
  const Ref<world::AbstractObject> crate = Factory().Create<world::AbstractObject>("crate", {0, -20, 0});
  RunFrames(3);
  EXPECT_FALSE(crate);
  EXPECT_EQ(Repository().AbstractObjects().Count().Value(), 0);
}

}  // namespace
}  // namespace sandbox
