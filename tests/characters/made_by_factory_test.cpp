/*
 * Makes people by id through the sandbox's main factory, over the project's scope, and checks that
 * they come out initialised, stand upright and keep the facing they are given. The scope is built
 * in the fixture's constructor and the factory is fetched from it on each call.
 */
#include <gtest/gtest.h>

#include <set>

#include "characters/character.h"
#include "characters/parts/character_part.h"
#include "engine/container/scope_root.h"
#include "engine/ragdoll/puppet.h"
#include "sandbox/inventory/drag_n_drop_presenter.h"
#include "sandbox/sandbox_scope.h"
#include "support/world_test.h"
#include "world/repository/factory.h"

namespace cast {
namespace {

using namespace engine;

// The people as the sandbox makes them: by id, through its factories, over the project's scope.
class MadePeople : public WorldTest {
 protected:
  // The project's template comes first, then the sandbox's scope object and the floor; a frame
  // runs before the scope is read from its root.
  MadePeople() {
    Template("app/project").Instantiate();
    const Ref<SceneObject> root = Make(sandbox::kSandboxScope);
    Make(R"({"position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [200, 1, 40]}}})");
    RunFrames(1);
    _scope = ScopeOn(root);
  }

  world::IMainFactory& Factory() { return _scope->Get<world::IMainFactory>(); }

  Ref<Scope> _scope;
};

TEST_F(MadePeople, EachIdMakesAnInitialisedPersonThatStands) {
  uint32_t id = 0;
  for (const char* kind : {"slim", "frail", "butch"}) {
    const Ref<Character> person = Factory().Create<Character>(kind, {0, 0, 0}, Euler(0, 90, 0));
    ASSERT_TRUE(person) << kind;
    EXPECT_EQ(person->NameKey(), kind);
    // Ids count on from 1 across the kinds: slim gets 1, frail 2 and butch 3.
    EXPECT_EQ(person->CharacterId(), ++id);
    EXPECT_TRUE(person->Parts().front()->IsSetUp());
    RunFrames(30);
    EXPECT_EQ(person->State(), RagdollState::Puppet) << kind;
    EXPECT_GT(person->Head()->Self().Position().y, 1.4f) << kind;
    EXPECT_TRUE(person->CanSave());
    // The next kind is made at the same point, so this one has to be gone first.
    person->Self().Destroy();
    RunFrames(1);
  }
}

// A person dragged out of the inventory faces left or right at random, and keeps that facing as it stands.
TEST_F(MadePeople, ARandomFacingFromTheInventoryHolds) {
  const Ref<Character> person = Factory().Create<Character>("slim", {0, 0, 0}, Euler(0, 90, 0));
  std::set<int> seen;
  // Stops as soon as both sides were seen. If the sides are equally likely, twelve turns all the
  // same way happen about once in 2048 runs.
  for (int turn = 0; turn < 12 && seen.size() < 2; ++turn) {
    sandbox::CharacterDragNDropPresenter::RandomizeRotation(person->Self());
    const float facing = person->Body().Forward().x;
    RunFor(1.5f);
    EXPECT_NEAR(person->Body().Forward().x, facing, 0.05f);
    seen.insert(facing > 0 ? 1 : -1);
  }
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace cast
