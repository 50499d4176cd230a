#pragma once

// The project's scope and a sandbox scope over it, with the shipped data, and fingers on its screen.

#include "engine/container/scope_root.h"
#include "engine/input/input.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "support/world_test.h"
#include "temp_folder.h"

namespace sandbox {

using namespace engine;

// The sandbox's scope as its scene lists it, on the shipped tables, with a camera and the point it follows.
inline constexpr const char* kSandboxScope =
    R"({"components": {"ScopeRoot": {"installers": [
        {"type": "GameInstaller", "_camera": "Camera", "_cameraTarget": "Target"},
        {"type": "GameScriptableInstaller", "_dragData": "data/sandbox_drag",
         "_cameraSettings": "data/sandbox_camera", "_factoryData": "data/catalogue/factory",
         "_vfxData": "data/effects", "_slowMoData": "data/slow_mo"}]}},
        "children": {"Target": {"position": [0, 2, 0], "components": {"CameraTarget": {}}},
                     "Camera": {"position": [0, 2, -12], "components": {"Camera": {"_offset": [0, 0, -12]}}}}})";

class SandboxScopeTest : public WorldTest {
 protected:
  static constexpr Vec2 kScreen{1280, 720};

  SandboxScopeTest() {
    Template("app/project").Instantiate();
    const Ref<SceneObject> root = Make(kSandboxScope);
    SystemOf<Input>().Resized(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
    RunFrames(1);
    scope = ScopeOn(root);
  }

  engine::Camera& SceneCamera() { return scope->Get<engine::Camera>(); }
  // Where a world point shows on the screen.
  Vec2 OnScreen(Vec3 at) {
    SceneCamera().SetViewportSize(kScreen);
    return SceneCamera().WorldToScreen(at).value();
  }

  // Touch `id` through the same path as a touch screen, a frame per step.
  void Touch(int64_t id, TouchPhase phase, Vec2 at) {
    SystemOf<Input>().Touch(id, phase, at);
    RunFrames(1);
  }
  void Swipe(int64_t id, Vec2 from, Vec2 to, int frames = 6) {
    Touch(id, TouchPhase::Began, from);
    for (int i = 1; i <= frames; ++i) Touch(id, TouchPhase::Moved, from + (to - from) * (float(i) / frames));
    Touch(id, TouchPhase::Ended, to);
  }

  Ref<Scope> scope;
};

// A sandbox scope whose saves go to a fresh folder, made again by Open() as a relaunch would.
class RelaunchedSandboxTest : public WorldTest {
 protected:
  explicit RelaunchedSandboxTest(std::string scopeTemplate = kSandboxScope) : _scopeTemplate(std::move(scopeTemplate)) {
    Template("app/project").Instantiate();
    Prefs().Open(folder.Path(), Time().Calendar());
    Open();
  }
  void Open() {
    if (root) root->Destroy();
    RunFrames(1);
    root = Make(_scopeTemplate);
    RunFrames(1);
    scope = ScopeOn(root);
  }

  TempFolder folder;
  Ref<SceneObject> root;
  Ref<Scope> scope;

 private:
  std::string _scopeTemplate;
};

}  // namespace sandbox
