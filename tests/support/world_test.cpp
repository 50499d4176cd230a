#include "support/world_test.h"

#include "engine/audio/audio_system.h"
#include "engine/content/content.h"

namespace engine {

WorldTest::WorldTest() {
  SetLogLevel(LogLevel::Warning);
  SetErrorListener([this](const std::string& text) { _errors.push_back(text); });
  // Tests that listen choose the loopback themselves; the rest play silently, whatever sound card there is.
  AudioSystem::SetDefaultBackend(AudioBackend::None);
  _world = std::make_unique<World>(std::make_unique<Content>(std::vector{Content::ShippedFolder()}));
}

WorldTest::~WorldTest() {
  _world.reset();
  SetErrorListener({});
  for (const std::string& error : _errors) ADD_FAILURE() << "unexpected error: " << error;
}

void WorldTest::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) _world->Step(kFrame);
}

void WorldTest::RunFor(float seconds) { RunFrames(static_cast<int>(std::lround(seconds / kFrame))); }

void WorldTest::Write(std::string path, std::string json) { _world->Files().Add(std::move(path), std::move(json)); }

Ref<SceneObject> WorldTest::Make(std::string json, const Placement& placement) {
  const std::string path = fmt::format("test/made{}", ++_madeTemplates);
  Write(path, std::move(json));
  return Template(path).Instantiate(placement);
}

}  // namespace engine
