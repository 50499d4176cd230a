#pragma once

// Parasites and their hosts. A parasite (the source) rides on an infectable character and turns it to the units'
// side; a curing weapon, or the host's death, throws it off again. The characters, the units and the guns meet here.

#include <vector>

#include "engine/core/object.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace world {

// Marks a weapon whose records cure: a hit from it on an infected character, its armour or a parasite reacts.
class ICureInfection : public engine::Interface {};

// What infects: its solid colliders, the transform the host carries, and its reaction to being thrown off.
class IInfectionSource : public engine::Interface {
 public:
  virtual std::vector<engine::Ref<engine::Collider>> Colliders() const = 0;
  virtual engine::SceneObject& Root() = 0;
  // Called after the host has let go of it; `cure` is none when the host died.
  virtual void OnCureInfection(engine::Ref<ICureInfection> cure) = 0;
};

// An infectable character, or one of its colliders on the character's behalf.
class IInfected : public engine::Interface {
 public:
  virtual bool IsInfected() const = 0;
  virtual bool CanBeInfected() const = 0;
  // Ignored while infected.
  virtual void Infect(IInfectionSource& source) = 0;
  // Ignored while healthy; `cure` is none when the host died.
  virtual void CureInfection(engine::Ref<ICureInfection> cure) = 0;
};

}  // namespace world
