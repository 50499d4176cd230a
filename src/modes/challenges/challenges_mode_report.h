#pragma once

// The challenge as tools see it: the level of the pack that was built, the throws and the enemies left, and what the
// throws did to the level. It has no hero; the loaded character stands in for one.

#include "frame/services/mode_report.h"

namespace modes::challenges {

class ChallengesCameraController;
class ChallengesGameController;
class ChallengesTutorialService;
class LevelCounterController;
class LevelRepository;
class LevelSpawner;
class SlingShot;
class SlingShotProvider;

class ChallengesModeReport final : public engine::Object, public frame::IModeReport {
 public:
  ChallengesModeReport(LevelRepository& repository, LevelSpawner& spawner, ChallengesGameController& game,
                       SlingShot& slingShot, SlingShotProvider& provider, ChallengesCameraController& camera,
                       ChallengesTutorialService& tutorial, LevelCounterController& strip)
      : _repository(repository),
        _spawner(spawner),
        _game(game),
        _slingShot(&slingShot),
        _provider(provider),
        _camera(camera),
        _tutorial(tutorial),
        _strip(strip) {}

  frame::HeroReport Hero() const override;
  frame::ModeReport Mode() const override;

 private:
  LevelRepository& _repository;
  LevelSpawner& _spawner;
  ChallengesGameController& _game;
  engine::Ref<SlingShot> _slingShot;
  SlingShotProvider& _provider;
  ChallengesCameraController& _camera;
  ChallengesTutorialService& _tutorial;
  LevelCounterController& _strip;
};

}  // namespace modes::challenges
