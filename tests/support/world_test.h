#pragma once

#include <gtest/gtest.h>

#include "engine/prelude.h"

namespace engine {

// A fresh world over the shipped content. An error that is logged and not taken fails the test.
class WorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 30;

  WorldTest();
  ~WorldTest() override;

  void RunFrames(int frames = 1);
  // Lets real time pass.
  void RunFor(float seconds);
  // Adds a content file that exists only in memory.
  void Write(std::string path, std::string json);
  // Copies a template that is written in place.
  Ref<SceneObject> Make(std::string json, const Placement& placement = {});
  // The scope built on `root` by its ScopeRoot; empty when it has none.
  static Ref<Scope> ScopeOn(const Ref<SceneObject>& root);
  // The loaded scene's scope.
  static Ref<Scope> SceneScope() { return ScopeOn(World::Current().SceneRoot()); }
  // The errors logged since the last call, which then count as expected.
  std::vector<std::string> TakeErrors() { return std::exchange(_errors, {}); }

 private:
  std::vector<std::string> _errors;
  std::unique_ptr<World> _world;
  int _madeTemplates = 0;
};

}  // namespace engine
