// Thirty mannequins walking on the yard's floor, driven by the rig's walk clip: how long a frame takes outside
// drawing, against the time spent inside Bullet's own step. Prints one row of a table for each game speed.

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/physics/physics_world.h"
#include "engine/prelude.h"
#include "engine/ragdoll/puppet.h"

namespace {

using namespace engine;

constexpr int kFigures = 30;
constexpr float kFrame = 1.0f / 30;
constexpr float kWalkSpeed = 2;
constexpr float kWarmUpSeconds = 1;
constexpr float kMeasuredSeconds = 10;

// Times are milliseconds per frame. SimMean and SimP99 cover the whole of World::Step, while
// PhysicsMean is the part of it the physics world reports for itself.
struct Row {
  float Speed;
  double SimMean, PhysicsMean, SimP99;
  int Walking;
};

// Builds a fresh world on each call, so no figure or clock setting carries over from one speed to
// the next. Warm-up frames run first and stay out of the samples.
Row Measure(float speed) {
  World world(std::make_unique<Content>(std::vector{Content::ShippedFolder()}));
  // The box is one unit thick and centred at -0.5, so its top lies at height 0, where the figures
  // are placed.
  world.Files().Add("bench/floor",
                    R"({"position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [600, 1, 40]}}})");
  world.Files().Add("bench/walker", R"({"extends": "ragdoll/humanoid"})");
  Template("bench/floor").Instantiate({});
  std::vector<Ref<SceneObject>> roots;
  std::vector<Ref<Puppet>> puppets;
  for (int i = 0; i < kFigures; ++i) {
    const Ref<SceneObject> figure =
        Template("bench/walker")
            .Instantiate({.Position = Vec3(2.5f * static_cast<float>(i), 0, 0), .Rotation = Euler(0, 90, 0)});
    const Ref<Puppet> puppet = figure->Get<Puppet>();
    puppet->TargetRoot()->Get<Animator>()->SetBool("Walk", true);
    roots.push_back(puppet->TargetRoot());
    puppets.push_back(puppet);
  }
  Time().SetScale(speed);
  // The physics step scales with game speed, so a frame holds about as many steps at 0.1 as at 2
  // and the rows stay comparable. Clock here is the engine's; the alias below hides it.
  Time().SetPhysicsStep(Clock::kDefaultPhysicsStep * speed);
  // The callback holds roots by reference, so the subscription is declared after it and ends
  // first.
  const Subscription walk = OnPhase(Phase::Frame).Subscribe([&] {
    for (const Ref<SceneObject>& root : roots)
      root->SetPosition(root->Position() + root->Forward() * (kWalkSpeed * Time().Delta()));
  });

  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < static_cast<int>(kWarmUpSeconds / kFrame); ++i) world.Step(kFrame);
  std::vector<double> simulated, physics;
  for (int i = 0; i < static_cast<int>(kMeasuredSeconds / kFrame); ++i) {
    const auto start = Clock::now();
    world.Step(kFrame);
    simulated.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    physics.push_back(SystemOf<PhysicsWorld>().LastFrameStepSeconds() * 1000);
  }
  const auto mean = [](const std::vector<double>& values) {
    double sum = 0;
    for (const double value : values) sum += value;
    return sum / static_cast<double>(values.size());
  };
  std::vector<double> sorted = simulated;
  std::sort(sorted.begin(), sorted.end());
  // A figure still walks when it is pinned and its pelvis keeps up with its bone.
  const auto walking = std::count_if(puppets.begin(), puppets.end(), [](const Ref<Puppet>& puppet) {
    // Relies on the rig listing its pelvis muscle first.
    const Muscle& pelvis = puppet->Muscles()[0];
    return puppet->State().Value() == PuppetState::Puppet &&
           Distance(pelvis.Object().Position(), pelvis.Target->Position()) < 0.3f;
  });
  // Integer division picks the 99th percentile: 300 samples give index 297, the third slowest
  // frame. The index stays below the size for any non-empty list.
  return {speed, mean(simulated), mean(physics), sorted[sorted.size() * 99 / 100], static_cast<int>(walking)};
}

}  // namespace

int main() {
  SetLogLevel(LogLevel::Warning);
  fmt::print("| figures | still walking | game speed | simMean ms | physicsMean ms | simP99 ms | sim / physics |\n");
  fmt::print("|---|---|---|---|---|---|---|\n");
  for (const float speed : {1.0f, 0.1f, 2.0f}) {
    const Row row = Measure(speed);
    // The last column is a ratio of means: 1 would mean the whole frame went on physics steps, 2
    // that as much again was spent around them.
    fmt::print("| {} | {} | {} | {:.2f} | {:.2f} | {:.2f} | {:.2f} |\n", kFigures, row.Walking, row.Speed, row.SimMean,
               row.PhysicsMean, row.SimP99, row.SimMean / row.PhysicsMean);
  }
}
