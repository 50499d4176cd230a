/*
 * Opens the sandbox scene and follows guns from the factory that makes them to the repository that
 * lists them and the aim line they show. The fixture takes its scope from the loaded scene, and
 * the test reads both factory and repository from it, so a gun made by id must turn up in the
 * list. Destroying a gun must take it off the list again.
 */
#include "combat/weapons/hit_scan_weapon.h"
#include "engine/container/scope_root.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "sandbox/scene/hud_controllers.h"
#include "support/world_test.h"
#include "world/repository/factory.h"

namespace cast {
namespace {

// The sandbox scene as the game opens it, whose factory makes the guns by id.
class SandboxGuns : public WorldTest {
 protected:
  SandboxGuns() {
    Template("app/project").Instantiate();
    World::Current().LoadScene("Sandbox");
    RunFrames(2);
    scope = SceneScope();
  }

  Ref<HitScanWeapon> Create(const std::string& id) {
    return scope->Get<world::IMainFactory>().Create<Weapon>(id, {0, 1, 0}).As<HitScanWeapon>();
  }

  Ref<Scope> scope;
};

TEST_F(SandboxGuns, EachGunIsMadeByIdListedAndHandedTheHudsAimLine) {
  const world::ISandboxRepository& repository = scope->Get<world::ISandboxRepository>();
  for (const char* id : {"pistol", "rifle", "shotgun", "piercer"}) {
    const Ref<HitScanWeapon> gun = Create(id);
    ASSERT_TRUE(gun) << id;
    EXPECT_EQ(gun->NameKey(), id);
    EXPECT_EQ(gun->Self().Layer(), LayerNamed("Weapon")) << "above bodies, so a double tap picks the gun";
    EXPECT_TRUE(gun->ShootingLine()) << id;
  }
  EXPECT_EQ(repository.Weapons().Count().Value(), 4);

  const Ref<HitScanWeapon> gun = repository.Weapons()[0].As<HitScanWeapon>();
  // A cast to a reference throws when the line is of another type, which fails the test here.
  const auto& line = dynamic_cast<sandbox::ShootingLineController&>(*gun->ShootingLine());
  gun->SetFillLine(0.5f);
  EXPECT_TRUE(line.View->Self().IsActive());
  gun->HideFillLine();
  EXPECT_FALSE(line.View->Self().IsActive());
  gun->Self().Destroy();
  RunFrames(1);
  EXPECT_EQ(repository.Weapons().Count().Value(), 3);
}

}  // namespace
}  // namespace cast
