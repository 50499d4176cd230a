/*
 * Saves pictures of guns firing in the yard, for a person to look at. Both tests are skipped
 * unless an environment variable names a folder. When it does, they load the scene, set up guns
 * and crates, and run frames until shots are in the air. Then they draw and save a screenshot, in
 * that order, since the screenshot takes what was last drawn.
 */
#include "characters/character.h"
#include "characters/props/character_ik.h"
#include "characters/props/character_prop_handler.h"
#include "combat/weapons/hit_scan_weapon.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_graph.h"
#include "support/drawing_test.h"

namespace cast {
namespace {

using GunLook = DrawingTest;

// Not a check but a picture to look at: TUMBLEYARD_SHOTS=folder saves the four guns in the yard, firing at crates.
TEST_F(GunLook, SavesAPictureOfTheGunsFiringWhenAsked) {
  const char* folder = std::getenv("TUMBLEYARD_SHOTS");
  // Comes before anything is loaded; GTEST_SKIP returns from the test, so folder is not null
  // below.
  if (!folder) GTEST_SKIP() << "set TUMBLEYARD_SHOTS to a folder to save the guns";
  World::Current().LoadScene("Yard");
  RunFrames(1);
  std::vector<Ref<HitScanWeapon>> guns;
  // The guns hang one above another, 0.55 apart: at 1, 1.55, 2.1 and 2.65.
  float height = 1;
  for (const char* gun : {"pistol", "rifle", "shotgun", "piercer"}) {
    guns.push_back(Template(fmt::format("weapons/{}", gun))
                       .Instantiate({.Position = Vec3(-2.5f, height, 0)})
                       ->Get<HitScanWeapon>());
    // Keeps the guns hanging in the air while frames run and shots are fired.
    guns.back()->Self().Get<Rigidbody>()->SetKinematic(true);
    height += 0.55f;
  }
  // Centres 0.9 apart make a column of crates in front of the guns.
  for (float y : {0.45f, 1.35f, 2.25f}) Template("props/crate").Instantiate({.Position = Vec3(3, y, 0)});
  Ref<SceneObject> camera;
  for (SceneObject* root : World::Current().Graph().Roots()) {
    // The camera may be a root or lie deeper in a tree. A root without one leaves the Ref empty,
    // and the search goes on with the next.
    if (!camera) camera = root->Name() == "Camera" ? Ref(root) : root->Find("Camera");
  }
  ASSERT_TRUE(camera);
  for (const auto& [name, at] :
       {std::pair{"guns_wide", Vec3(1.5f, 2.7f, -12.5f)}, std::pair{"guns_near", Vec3(-0.5f, 1.9f, -5.5f)}}) {
    camera->SetPosition(at);
    RunFrames(10);
    // Fired afresh for each view, with a single frame before drawing, so that both pictures catch
    // the shots just after they leave.
    for (const Ref<HitScanWeapon>& gun : guns) gun->Shoot();
    RunFrames(1);
    Drawing().DrawScene(1280, 720);
    EXPECT_TRUE(Drawing().Screenshot(1280, 720).SavePng(std::filesystem::path(folder) / fmt::format("{}.png", name)));
  }
}

// The same, for a mannequin that holds a rifle and fires it at the crates.
TEST_F(GunLook, SavesAPictureOfAHeldGunFiringWhenAsked) {
  const char* folder = std::getenv("TUMBLEYARD_SHOTS");
  if (!folder) GTEST_SKIP() << "set TUMBLEYARD_SHOTS to a folder to save the guns";
  World::Current().LoadScene("Yard");
  RunFrames(1);
  const Ref<Character> person = Template("characters/slim").Instantiate({.Position = Vec3(-2, 0, 0)})->Get<Character>();
  person->Initialize(1);
  RunFrames(10);
  // The rifle appears at the character's prop handler, near enough to be picked up during the
  // frames that follow.
  const Ref<SceneObject> rifle =
      Template("weapons/rifle").Instantiate({.Position = person->PropHandler().Self().Position()});
  for (float y : {0.45f, 1.35f}) Template("props/crate").Instantiate({.Position = Vec3(3, y, 0)});
  RunFrames(30);
  EXPECT_TRUE(person->PropHandler().IsPickedUp());
  // Close to the centre of the upper crate at 1.35, so the arm raises the rifle toward something
  // it can hit.
  person->IK()->IKTarget()->SetPosition(Vec3(3, 1.3f, 0));
  person->IK()->SmoothEnable();
  RunFrames(15);
  rifle->Get<HitScanWeapon>()->StartShooting();
  RunFrames(13);
  Drawing().DrawScene(1280, 720);
  EXPECT_TRUE(Drawing().Screenshot(1280, 720).SavePng(std::filesystem::path(folder) / "gun_held.png"));
}

}  // namespace
}  // namespace cast
