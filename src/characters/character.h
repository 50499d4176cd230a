#pragma once

// The root of a ragdoll character, as far as the sandbox leans on it: listed under its factory id, saved,
// numbered, and watched by its body while it falls. The body parts, health, movement and held props grow from here.

#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "world/repository/sandbox_repository.h"

namespace cast {

class Character : public engine::Component, public world::IRepositoryEntity, public world::ISaveableEntity {
 public:
  void Describe(engine::Fields& fields) override;

  const std::string& NameKey() const override { return _nameKey; }
  void SetNameKey(std::string id) { _nameKey = std::move(id); }
  bool CanSave() const override;

  // Unique in the scene, from 1; 0 until Initialize.
  uint32_t CharacterId() const { return _characterId; }
  // The next character made gets id 1; each sandbox scope starts here.
  static void ResetId();
  // Once per character, after injection; a second call does nothing.
  virtual void Initialize();
  // The animated body under the root (the root itself when none is set): distances are measured from it, and the
  // fall-out watch follows it.
  engine::SceneObject& Body() const { return _character ? *_character : Self(); }
  // Turns on paint for every paintable surface of the character.
  virtual void EnablePaint() {}

  // A character leaves the repository when it is disabled.
  void DisableStep() override;

 private:
  static uint32_t _nextId;

  engine::Ref<engine::SceneObject> _character;
  std::string _nameKey;
  uint32_t _characterId = 0;
  bool _initialized = false;
};

}  // namespace cast
