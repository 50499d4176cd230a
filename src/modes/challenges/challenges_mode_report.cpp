/*
 * Reads the challenge's state into plain values and changes none of it. Hero describes the loaded
 * character; Mode first walks the enemies and breakables to count what happened to them, then
 * appends the named figures in a fixed order. The slingshot and the characters may be gone at the
 * time of a report, so they are tested at each use and a missing one yields 0.
 */
#include "modes/challenges/challenges_mode_report.h"

#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"
#include "modes/challenges/challenges_camera.h"
#include "modes/challenges/challenges_controller.h"
#include "modes/challenges/challenges_level.h"
#include "modes/challenges/challenges_slingshot.h"
#include "modes/challenges/challenges_targets.h"
#include "modes/challenges/challenges_thrown.h"
#include "modes/challenges/challenges_windows.h"

namespace modes::challenges {

frame::HeroReport ChallengesModeReport::Hero() const {
  const Ref<ThrowableCharacter> loaded = _slingShot ? _slingShot->CurrentCharacter() : Ref<ThrowableCharacter>();
  // The report stays empty while nothing is loaded, as between a throw and the next character.
  if (!loaded || loaded->Rigidbodies().empty() || !loaded->Rigidbodies()[0]) return {};
  return {.Exists = true, .Position = loaded->Rigidbodies()[0]->Self().Position(), .State = "Loaded"};
}

frame::ModeReport ChallengesModeReport::Mode() const {
  frame::ModeReport report{.Name = std::string(kModeName),
                           .Event = _spawner.levelName,
                           .Stage = _spawner.completedCount,
                           .Level = _spawner.levelIndex,
                           .Won = _game.IsWon(),
                           .Lost = _game.IsLost()};
  int dead = 0;
  // Asks the enemies themselves rather than deriving the number from ActiveEnemyCount, so the two
  // figures can be compared. A reference that has gone empty does not count as dead.
  for (const Ref<EnemyCharacter>& enemy : _repository.aliveEnemies) dead += enemy && enemy->IsDead() ? 1 : 0;
  int propsBroken = 0, immortalBroken = 0, immortals = 0, wallsBroken = 0, looseBricks = 0;
  if (const Ref<LevelInfo>& level = _repository.LevelInfo) {
    for (size_t i = 0; i < level->Breakables.size(); ++i) {
      const Ref<IBreakable>& breakable = level->Breakables[i];
      // Taken from the record made at the level's start, as a prop that is gone can no longer be
      // asked.
      const bool immortal = level->WasImmortal(i);
      immortals += immortal ? 1 : 0;
      // A broken prop goes at once.
      const auto prop = breakable.As<BreakableMono>();
      // An empty reference counts as a broken prop. The test comes before the wall's, so an entry
      // adds to the props or to the walls, not to both.
      if (!breakable || (prop && prop->IsBroken())) {
        ++propsBroken;
        immortalBroken += immortal ? 1 : 0;
      } else if (const auto wall = breakable.As<WallBrickBreak>()) {
        wallsBroken += wall->IsBroken() ? 1 : 0;
        // Added for standing walls too: a wall can have loose bricks before it counts as broken.
        looseBricks += wall->LooseBricks();
      }
    }
  }
  const Property<int>* tries = _provider.TriesChanged();
  const auto figure = [&](std::string name, double value) { report.Figures.emplace_back(std::move(name), value); };
  // -1 means that no throws are counted, which keeps it apart from 0, where all are spent.
  figure("tries", tries ? tries->Value() : -1);
  figure("allTries", _repository.AllTriesCount);
  figure("enemies", _repository.ActiveEnemyCount);
  figure("dead", dead);
  figure("loaded", _slingShot && _slingShot->CurrentCharacter() ? 1 : 0);
  figure("pull", _slingShot ? _slingShot->Distance() : 0);
  figure("preview", _slingShot && _slingShot->Trajectory() && _slingShot->Trajectory()->IsShown() ? 1 : 0);
  figure("stretching", _slingShot && _slingShot->IsStretching() ? 1 : 0);
  figure("inFlight", _provider.InFlight());
  figure("flightGap", _slingShot ? _slingShot->FlightGap() : 0);
  // The thrown character is destroyed once the view is back at the slingshot; from then on the
  // figures about it read 0.
  const Ref<ThrowableCharacter> thrown = _slingShot ? _slingShot->LastThrown() : Ref<ThrowableCharacter>();
  int severed = 0;
  if (thrown && thrown->RagdollRig()) {
    for (const Muscle& muscle : thrown->RagdollRig()->Muscles()) severed += muscle.Severed ? 1 : 0;
  }
  figure("thrown", thrown ? 1 : 0);
  // The first body stands for the whole character, the same one the slingshot measures the pull
  // and the flight by.
  const Ref<Rigidbody> reference =
      thrown && !thrown->Rigidbodies().empty() ? thrown->Rigidbodies()[0] : Ref<Rigidbody>();
  figure("launchX", _slingShot ? _slingShot->LaunchVelocity().x : 0);
  figure("launchY", _slingShot ? _slingShot->LaunchVelocity().y : 0);
  figure("thrownX", reference ? reference->Self().Position().x : 0);
  figure("thrownY", reference ? reference->Self().Position().y : 0);
  // Needs a rig to be limp: a character without one reports 0.
  figure("thrownLimp", thrown && thrown->RagdollRig() && !thrown->RagdollRig()->IsAlive() ? 1 : 0);
  figure("thrownSevered", severed);
  figure("thrownBreaks", thrown ? thrown->BreakCount() : 0);
  figure("controllable", _camera.IsControllable() ? 1 : 0);
  figure("pathPos", _camera.CurrentPathPos());
  figure("cameraMoving", _camera.IsMoving() ? 1 : 0);
  figure("propsBroken", propsBroken);
  figure("immortals", immortals);
  figure("immortalBroken", immortalBroken);
  figure("wallsBroken", wallsBroken);
  figure("looseBricks", looseBricks);
  figure("tutorial", _tutorial.IsShowing() ? 1 : 0);
  figure("stripFill", _strip.Fill());
  figure("stripDots", _strip.LitDots());
  return report;
}

}  // namespace modes::challenges
