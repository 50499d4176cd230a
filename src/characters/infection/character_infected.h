#pragma once

// A character's side of a parasite: it lets the parasite ride at its infection point, turns the character to the
// units' side while it rides, and throws it off on a cure or at the character's death. InfectableTag sits on the
// character's colliders, so that a parasite touching any of them reaches the character.

#include <string>
#include <vector>

#include "characters/character_types.h"
#include "engine/scene/component.h"
#include "world/damage/infection.h"

namespace engine {
class ParticleSystem;
}

namespace world {
class IMainFactory;
}

namespace cast {

class Character;
class InfectableTag;
class MonsterCharacterController;

class CharacterInfected : public engine::Component, public world::IInfected {
 public:
  void Describe(engine::Fields& fields) override;
  void Inject(engine::Scope& scope) override;
  void CreateStep() override;
  void StartStep() override;

  bool IsInfected() const override { return _isInfected; }
  bool CanBeInfected() const override { return _canBeInfected; }
  void Infect(world::IInfectionSource& source) override;
  void CureInfection(engine::Ref<world::ICureInfection> cure) override;

  // Makes a parasite at the infection point and lets it take this character, silently. Kept out of saves.
  void CreateParasite();

  // The sides an AI goes for while its character is infected, and once it is cured. The pair undoes itself for a
  // mask that holds Zorbin and neither Monsters nor Titan.
  static TeamTypes InfectedTargets(TeamTypes targets);
  static TeamTypes CuredTargets(TeamTypes targets);

  engine::Ref<world::IInfectionSource> Source() const { return _infectionSource; }
  engine::Ref<engine::SceneObject> InfectedTransform() const { return _infectedTransform; }

 private:
  // Lets the parasite touch the character again a second after the cure, and forgets it unless another came.
  engine::Task<> RestoreCollisions(engine::Ref<world::IInfectionSource> source);
  void SetIgnored(world::IInfectionSource& source, bool ignore);
  // The AI whose targets the infection turns, on characters that fight by themselves.
  MonsterCharacterController* Mind() const;

  engine::Ref<Character> _character;
  bool _isInfected = false;
  bool _canBeInfected = true;
  engine::Ref<engine::SceneObject> _infectedTransform;
  bool _infectedAtStart = false;
  std::string _parasiteId = "ZorbinParasite";
  std::vector<engine::Ref<InfectableTag>> _infectableTags;
  std::vector<engine::Ref<engine::ParticleSystem>> _infectionEffects;
  engine::Ref<world::IInfectionSource> _infectionSource;
  engine::Ref<world::IMainFactory> _mainFactory;
};

// Forwards everything to the character's infection.
class InfectableTag : public engine::Component, public world::IInfected {
 public:
  void Init(engine::Ref<world::IInfected> infected) { _infectedImplementation = infected; }

  bool IsInfected() const override { return _infectedImplementation && _infectedImplementation->IsInfected(); }
  bool CanBeInfected() const override { return _infectedImplementation && _infectedImplementation->CanBeInfected(); }
  void Infect(world::IInfectionSource& source) override;
  void CureInfection(engine::Ref<world::ICureInfection> cure) override;

 private:
  engine::Ref<world::IInfected> _infectedImplementation;
};

}  // namespace cast
