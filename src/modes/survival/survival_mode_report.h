/*
 * Declares an object that holds nothing but references to the run's services and controllers and
 * turns them into a report on request. It keeps no copy of their state, so a report shows the run
 * as it is at the moment of the call.
 */
#pragma once

// The survival run as tools see it: the hero, and the countdown, the crowd, the shots, the hero's health bars, the
// crystals and the upgrades.

#include "frame/services/mode_report.h"

namespace world {
class HpBarController;
}

namespace modes::survival {

// Names are enough here, because the header only stores references; the source file includes the
// real headers before it calls anything. A tool that includes this one is spared them.
class ISurvivalCrystalService;
class ISurvivalPauseService;
class ISurvivalPlayerSpawnService;
class ISurvivalRepository;
class ISurvivalTimerService;
class SurvivalBoostController;
class SurvivalBoostService;
class SurvivalCrystalController;
class SurvivalEndlessTeleportService;
class SurvivalEnemiesControlService;
class SurvivalEnemySpawner;
class SurvivalPrefsController;

class SurvivalModeReport final : public engine::Object, public frame::IModeReport {
 public:
  // The scope supplies the arguments by type, so each type here must be registered in it, the
  // controllers among them by the UI's installer. Interfaces and concrete classes are mixed: a
  // parameter of a concrete class ties the report to that implementation.
  SurvivalModeReport(ISurvivalPlayerSpawnService& playerSpawnService, SurvivalPrefsController& prefsController,
                     ISurvivalPauseService& pauseService, ISurvivalTimerService& timerService,
                     ISurvivalRepository& repository, SurvivalEnemySpawner& spawner,
                     SurvivalEndlessTeleportService& arena, SurvivalEnemiesControlService& control,
                     world::HpBarController& hpBars, ISurvivalCrystalService& crystals,
                     SurvivalCrystalController& counter, SurvivalBoostService& boosts, SurvivalBoostController& panel)
      : _playerSpawnService(playerSpawnService),
        _prefsController(prefsController),
        _pauseService(pauseService),
        _timerService(timerService),
        _repository(repository),
        _spawner(spawner),
        _arena(arena),
        _control(control),
        _hpBars(hpBars),
        _crystals(crystals),
        _counter(counter),
        _boosts(boosts),
        _panel(panel) {}

  frame::HeroReport Hero() const override;
  frame::ModeReport Mode() const override;

 private:
  // The report owns none of these, and a reference cannot be emptied, so all of them have to
  // outlive it.
  ISurvivalPlayerSpawnService& _playerSpawnService;
  SurvivalPrefsController& _prefsController;
  ISurvivalPauseService& _pauseService;
  ISurvivalTimerService& _timerService;
  ISurvivalRepository& _repository;
  SurvivalEnemySpawner& _spawner;
  SurvivalEndlessTeleportService& _arena;
  SurvivalEnemiesControlService& _control;
  world::HpBarController& _hpBars;
  ISurvivalCrystalService& _crystals;
  SurvivalCrystalController& _counter;
  SurvivalBoostService& _boosts;
  SurvivalBoostController& _panel;
};

}  // namespace modes::survival
