/*
 * Owns the world behind each test: it collects logged errors while the world lives, steps it by
 * fixed frames and builds objects from JSON written in the test.
 */
#include "support/world_test.h"

#include "engine/audio/audio_system.h"
#include "engine/container/scope_root.h"
#include "engine/content/content.h"

namespace engine {

WorldTest::WorldTest() {
  SetLogLevel(LogLevel::Warning);
  // Set before the world is built, so that errors logged while it loads are collected too.
  SetErrorListener([this](const std::string& text) { _errors.push_back(text); });
  // The world's sound opens no backend: tests that listen choose the loopback themselves, and the rest play
  // silently, whatever sound card there is.
  _world = std::make_unique<World>(std::make_unique<Content>(std::vector{Content::ShippedFolder()}));
}

WorldTest::~WorldTest() {
  // The world goes first, while the listener still works, so errors from its teardown also fail
  // the test. The listener captures this object and must be cleared before it is gone.
  _world.reset();
  SetErrorListener({});
  for (const std::string& error : _errors) ADD_FAILURE() << "unexpected error: " << error;
}

void WorldTest::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) _world->Step(kFrame);
}

// Rounds to whole frames: 0.5 s becomes 15. Truncating could lose a frame to floating-point error.
void WorldTest::RunFor(float seconds) { RunFrames(static_cast<int>(std::lround(seconds / kFrame))); }

void WorldTest::Write(std::string path, std::string json) { _world->Files().Add(std::move(path), std::move(json)); }

Ref<Scope> WorldTest::ScopeOn(const Ref<SceneObject>& root) {
  const Ref<ScopeRoot> scopeRoot = root ? root->Get<ScopeRoot>() : nullptr;
  return scopeRoot ? scopeRoot->Container() : nullptr;
}

Ref<SceneObject> WorldTest::Make(std::string json, const Placement& placement) {
  // The counter gives each template its own path, so a later Make does not replace an earlier one.
  const std::string path = fmt::format("test/made{}", ++_madeTemplates);
  Write(path, std::move(json));
  return Template(path).Instantiate(placement);
}

}  // namespace engine
