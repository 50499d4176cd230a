#pragma once

// A titan's armour: named groups of pieces on its body. Damage reaches a group through its volume; every 150 points
// a group takes knocks its next piece off, at most one a hit and no more than 150 points a frame. A group that has
// lost its last piece is reported destroyed, again at each further 150 points. A hit on a piece only rings it, and
// cures an infected titan when it comes from a curing gun.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/scene/component.h"
#include "world/damage/damage_args.h"
#include "world/damage/health.h"

namespace engine {
class SoundClip;
}

namespace frame {
class IAudioService;
class IVFXFactory;
}  // namespace frame

namespace world {
class IInfected;
}

namespace cast {

class AttachmentGroupTrigger;
class Character;
class CharacterAttachment;

// A group as the designer writes it: its name, its pieces in the order they drop, and its volume.
struct AttachmentGroupData {
  std::string GroupName;
  std::vector<engine::Ref<CharacterAttachment>> CharacterAttachments;
  engine::Ref<AttachmentGroupTrigger> ExplosionTrigger;

  void Describe(engine::Fields& fields);
};

class CharacterAttachmentGroup {
 public:
  static constexpr float kDamagePerPiece = 150;
  static constexpr float kSpareHealth = 100;

  explicit CharacterAttachmentGroup(const AttachmentGroupData& data);
  void Init(Character& character, engine::Lifetime& owner);
  // One record from the group's volume.
  void OnTriggerGetDamage(const world::DamageArgs& args);

  const std::string& GroupName() const { return _data.GroupName; }
  world::Health& Health() { return _health; }
  size_t PiecesLeft() const { return _droppableQueue.size() - _nextPiece; }
  const world::DamageArgs& LastArgs() const { return _lastArgs; }
  float AccumulatedDamage = 0;

  const engine::Signal<CharacterAttachmentGroup&>& OnAllPiecesDropped() const { return _onAllPiecesDropped; }
  const engine::Signal<CharacterAttachment&>& OnAttachmentDropped() const { return _onAttachmentDropped; }

 private:
  const AttachmentGroupData& _data;
  engine::Ref<Character> _character;
  world::Health _health;
  std::vector<engine::Ref<CharacterAttachment>> _droppableQueue;
  size_t _nextPiece = 0;
  world::DamageArgs _lastArgs;
  // What this frame has taken, and which frame that is; a hit in a later frame starts afresh.
  float _accumulatedDamage = 0;
  int64_t _frame = -1;
  bool _blockDamage = false;
  engine::Signal<CharacterAttachmentGroup&> _onAllPiecesDropped;
  engine::Signal<CharacterAttachment&> _onAttachmentDropped;
};

class AttachmentManager : public engine::Component {
 public:
  AttachmentManager();
  ~AttachmentManager() override;
  void Describe(engine::Fields& fields) override;
  void Inject(engine::Scope& scope) override;

  // From the titan's set-up: makes the groups and gives every piece its manager.
  void Init(Character& character);
  // The collider of every piece that still exists.
  std::vector<engine::Ref<engine::Collider>> AllColliders() const;
  void OnHitAttachment(CharacterAttachment& attachment, world::DamageArgs& args);

  CharacterAttachmentGroup* Group(std::string_view name) const;
  const engine::Signal<CharacterAttachmentGroup&>& OnGroupDestroyed() const { return _onGroupDestroyed; }
  const engine::Signal<CharacterAttachment&>& OnAttachmentDropped() const { return _onAttachmentDropped; }

 private:
  std::vector<AttachmentGroupData> _characterAttachments;
  std::string _effectName;
  std::vector<engine::Asset<engine::SoundClip>> _hitSound;
  engine::Ref<Character> _character;
  engine::Ref<world::IInfected> _infected;
  std::vector<std::unique_ptr<CharacterAttachmentGroup>> _groups;
  engine::Ref<frame::IAudioService> _audioService;
  engine::Ref<frame::IVFXFactory> _vfxFactory;
  engine::Signal<CharacterAttachmentGroup&> _onGroupDestroyed;
  engine::Signal<CharacterAttachment&> _onAttachmentDropped;
};

}  // namespace cast
