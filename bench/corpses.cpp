// A hundred mannequins dancing on the spot, then a hundred killed ones lying where they fell: what a frame outside
// drawing costs once each has settled. Killing is a call of the game's, so this case is timed here rather than by a
// script. Prints one row of a table for each.

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prelude.h"
#include "engine/ragdoll/puppet.h"

namespace {

using namespace engine;

constexpr int kFigures = 100;
constexpr int kRow = 10;
constexpr float kFrame = 1.0f / 30;
constexpr float kSettleSeconds = 5;
constexpr float kMeasuredSeconds = 5;

struct Row {
  double SimMean, PhysicsMean;
  int Asleep;
};

bool Asleep(Puppet& puppet) {
  return std::all_of(puppet.Muscles().begin(), puppet.Muscles().end(),
                     [](const Muscle& muscle) { return muscle.Body->IsSleeping(); });
}

Row Measure(bool killed) {
  World world(std::make_unique<Content>(std::vector{Content::ShippedFolder()}));
  world.Files().Add("bench/floor",
                    R"({"position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [600, 1, 40]}}})");
  world.Files().Add("bench/dance", R"({"type": "AnimatorController", "layers": [{"name": "Base",
      "defaultState": "Dance", "states": {"Dance": {"clip": "animation/humanoid/dance"}}}]})");
  world.Files().Add("bench/dancer", R"({"extends": "ragdoll/humanoid",
      "change": {"Target": {"components": {"Animator": {"_controller": "bench/dance"}}}}})");
  Template("bench/floor").Instantiate({});
  std::vector<Ref<Puppet>> puppets;
  // Rows of ten a stride and a half apart, in lanes far enough apart that no one falls on another.
  for (int i = 0; i < kFigures; ++i) {
    const Vec3 at(1.5f * static_cast<float>(i % kRow), 0, 3.0f * static_cast<float>(i / kRow) - 13.5f);
    puppets.push_back(
        Template("bench/dancer").Instantiate({.Position = at, .Rotation = Euler(0, 90, 0)})->Get<Puppet>());
    if (killed) puppets.back()->Kill();
  }
  for (int i = 0; i < static_cast<int>(kSettleSeconds / kFrame); ++i) world.Step(kFrame);
  using Clock = std::chrono::steady_clock;
  double simulated = 0, physics = 0;
  const int frames = static_cast<int>(kMeasuredSeconds / kFrame);
  for (int i = 0; i < frames; ++i) {
    const auto start = Clock::now();
    world.Step(kFrame);
    simulated += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    physics += SystemOf<PhysicsWorld>().LastFrameStepSeconds() * 1000;
  }
  const auto asleep =
      std::count_if(puppets.begin(), puppets.end(), [](const Ref<Puppet>& puppet) { return Asleep(*puppet); });
  return {simulated / frames, physics / frames, static_cast<int>(asleep)};
}

}  // namespace

int main() {
  SetLogLevel(LogLevel::Warning);
  const Row dancing = Measure(false), dead = Measure(true);
  fmt::print("| figures | asleep | simMean ms | physicsMean ms | share of dancing |\n");
  fmt::print("|---|---|---|---|---|\n");
  fmt::print("| {} dancing | {} | {:.2f} | {:.2f} | 1 |\n", kFigures, dancing.Asleep, dancing.SimMean,
             dancing.PhysicsMean);
  fmt::print("| {} corpses at rest | {} | {:.2f} | {:.2f} | {:.2f} |\n", kFigures, dead.Asleep, dead.SimMean,
             dead.PhysicsMean, dead.SimMean / dancing.SimMean);
}
