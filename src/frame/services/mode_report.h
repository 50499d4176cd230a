#pragma once

// What a mode scene says of itself to tools that watch a run: its hero, and the run's state and own figures. A mode
// registers one in its scope; nothing in the game reads it.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace frame {

struct HeroReport {
  bool Exists = false;
  engine::Vec3 Position{};
  // Degrees about y of the way the hero faces; 90 faces +x.
  float Yaw = 0;
  float Health = 0;
  float MaxHealth = 0;
  bool Dead = false;
  // The class name of its current state.
  std::string State;
  bool Invulnerable = false;
};

// The hero's line for a hero scope of the modes' shape: its object, body model, health, state machine and immunity
// time. A hero that is gone reports that it does not exist.
template <class Hero>
HeroReport ReportHero(const engine::Ref<Hero>& hero) {
  if (!hero) return {};
  const auto* state = hero->StateMachine().CurrentState();
  return {.Exists = true,
          .Position = hero->Self().Position(),
          .Yaw = engine::EulerAngles(hero->BodyModel().Rotation()).y,
          .Health = hero->Health().CurrentHealth(),
          .MaxHealth = hero->Health().MaxHealth(),
          .Dead = hero->Health().IsDead(),
          .State = state ? state->ClassName() : std::string(),
          .Invulnerable = hero->InvulnerableTime() > 0};
}

struct ModeReport {
  // The mode's meta name, such as "Survival".
  std::string Name;
  std::string Event;
  int Stage = 0;
  int Level = 0;
  bool Paused = false;
  bool Won = false;
  bool Lost = false;
  // The mode's own figures, by name, as docs/modes.md lists them.
  std::vector<std::pair<std::string, double>> Figures;
};

class IModeReport : public engine::Interface {
 public:
  virtual HeroReport Hero() const = 0;
  virtual ModeReport Mode() const = 0;
};

}  // namespace frame
