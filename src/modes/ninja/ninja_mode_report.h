/*
 * Gathers read-only references to the mode's services, so that Mode can take a snapshot on request
 * without keeping state of its own.
 */
#pragma once

// The blade level as tools see it: the count of cuts still needed, what flies, the blade, the life and the launches.

#include "frame/services/mode_report.h"

namespace frame {
class IMiniGamePrefsController;
}

namespace modes::ninja {

// The concrete classes are named because figures such as Cuts, Launches, Health and SpawnedIndex
// are not on the interfaces the rest of the mode uses.
class BallsController;
class CutController;
class HeadFactory;
class NinjaEndLevelService;
class NinjaHealthController;
class NinjaKnife;
class NinjaLevelFactory;

class NinjaModeReport final : public engine::Object, public frame::IModeReport {
 public:
  NinjaModeReport(const frame::IMiniGamePrefsController& prefsController, const NinjaLevelFactory& levelFactory,
                  const NinjaEndLevelService& endLevel, const BallsController& balls, const CutController& cuts,
                  const NinjaHealthController& health, const HeadFactory& heads, const NinjaKnife& knife)
      : _prefsController(prefsController),
        _levelFactory(levelFactory),
        _endLevel(endLevel),
        _balls(balls),
        _cuts(cuts),
        _health(health),
        _heads(heads),
        _knife(&knife) {}

  // There is no hero in this mode, so the report stays at its defaults.
  frame::HeroReport Hero() const override { return {}; }
  frame::ModeReport Mode() const override;

 private:
  const frame::IMiniGamePrefsController& _prefsController;
  const NinjaLevelFactory& _levelFactory;
  const NinjaEndLevelService& _endLevel;
  const BallsController& _balls;
  const CutController& _cuts;
  const NinjaHealthController& _health;
  const HeadFactory& _heads;
  // Held as a Ref, unlike the services, so that Mode can test it and report a zero slice and a
  // blade that is off once the knife is gone.
  engine::Ref<const NinjaKnife> _knife;
};

}  // namespace modes::ninja
