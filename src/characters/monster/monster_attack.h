#pragma once

// The machinery shared by every attack of a character that fights by itself. A designer's asset makes one runtime
// attack per character; the controller starts it, forwards the strike events of its clip, and ends it. The strike
// events come from the animation through MeleeEventHandler, which knows the bone each key strikes with.
//
//   "_monsterAttacksData": [{"type": "DefaultMeleeAttackData", "Clip": "animation/monsters/jab", ...}]

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/monster/monster_character_controller.h"
#include "engine/animation/human_bone.h"
#include "engine/content/asset.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "world/damage/melee_custom_data.h"

namespace engine {
class AnimationClip;
class Animator;
class SoundClip;
}  // namespace engine

namespace cast {

class Character;
class MonsterAttackBase;

// The distance class of an attack; the titans' policy keeps close ones away from titans.
enum class AttackRange { CloseRange = 1, MidRange = 2, LongRange = 4 };
FLAG_OPERATORS(AttackRange)

class BaseMonsterAttackData : public engine::DataAsset {
 public:
  static constexpr float kDefaultDamage = 50;

  void Describe(engine::Fields& fields) override;
  virtual std::unique_ptr<MonsterAttackBase> Create(Character& character) const = 0;

  float MeleeExtentsSize() const { return _meleeExtentsSize; }
  engine::LayerMask LayerMask() const { return _layerMask; }
  float Damage() const { return _damage; }

  AttackRange MonsterAttackRange = AttackRange::CloseRange;
  // Played in the animator state "Attack1"; an attack without one plays nothing.
  engine::Asset<engine::AnimationClip> Clip;
  // From the striking bone to the strike box's centre, in the character's facing frame.
  engine::Vec3 Offset{};
  // A flat sound at half volume in place of one from the character's place.
  bool Sound2D = false;
  std::string ParticleName;
  engine::Asset<engine::SoundClip> OnAttack;

 protected:
  float _meleeExtentsSize = 0.5f;
  engine::LayerMask _layerMask = engine::LayerMask::All();
  float _damage = kDefaultDamage;
};

// One attack bound to one character. It is an object so that the blows it sends can name it as their source.
class MonsterAttackBase : public engine::Object, public world::IMonsterAttack {
 public:
  MonsterAttackBase(cast::MonsterCharacterController& controller, const BaseMonsterAttackData& data);

  virtual void OnAnimEvent(const MeleeEventObject& args) = 0;
  virtual void Attack(const BTreeTarget& target) = 0;
  virtual void End() = 0;
  virtual bool CanBeSelected() const = 0;
  // Holds while this attack is the controller's current one.
  virtual const std::function<bool()>& AttackCondition() const { return _attackCondition; }
  // The attack's leaves under its sequence in the controller's tree; by default its condition and a wait of 1 s.
  virtual engine::BehaviourTreeBuilder& CreateTree(engine::BehaviourTreeBuilder& builder);

  cast::MonsterCharacterController& Controller() const { return *_monsterCharacterController; }
  AttackRange Range() const { return _monsterAttackData->MonsterAttackRange; }
  const BaseMonsterAttackData& Data() const { return *_monsterAttackData; }
  // The name every blow of this attack carries as its source.
  std::string SourceName() const { return _monsterAttackData->AssetName(); }
  // How many times it has reached something: blows handed over, stuns given, shots fired.
  int Landed() const { return _landed; }

 protected:
  // The start that every attack with a clip shares: the clip goes into "Attack1" of this character's animator,
  // which cross-fades to it over 0.1 s, from its start even when it was playing.
  void PlayClip();

  engine::Ref<cast::MonsterCharacterController> _monsterCharacterController;
  // Kept alive by the controller's list of assets for as long as this attack lives.
  const BaseMonsterAttackData* _monsterAttackData;
  std::function<bool()> _attackCondition;
  int _landed = 0;
};

// The bone of the drawn body that follows the animated `bone`: what a blade or a mount on a limb hangs under, so it
// flails with the body. The animated bone itself when no muscle follows it.
engine::Ref<engine::SceneObject> DrawnBone(Character& character, engine::HumanBone bone);

// The colliders a blow reaches: those in the world-aligned box of `halfExtents` at `strike`, and those that box meets
// on its way there from the striker's body at the strike's height, so a target that stands inside the striker's reach
// is not swung past. The striker's own colliders are left out. In the order found, at most `most`.
std::vector<engine::Ref<engine::Collider>> StrikeReach(const Character& striker, engine::Vec3 strike,
                                                       engine::Vec3 halfExtents, engine::LayerMask layers, size_t most);

// One strike key of the animation and the bone it strikes with.
struct MeleeEventInfo {
  std::string EventKey;
  engine::HumanBone Bone = engine::HumanBone::RightHand;

  void Describe(engine::Fields& fields);
};

class MeleeEventsData final : public engine::DataAsset {
 public:
  void Describe(engine::Fields& fields) override;
  const std::vector<MeleeEventInfo>& MeleeEventInfos() const { return _meleeEventInfos; }

 private:
  std::vector<MeleeEventInfo> _meleeEventInfos;
};

struct MeleeEventObject {
  MeleeEventObject(engine::Ref<engine::SceneObject> transform, MeleeEventInfo info)
      : Transform(transform), Info(std::move(info)) {}

  // The striking bone on this character.
  engine::Ref<engine::SceneObject> Transform;
  MeleeEventInfo Info;
};

// Beside a character's animator: its clips' "Strike" events, whose text is the key, become MeleeEvent with the bone
// that the key names. A key the data does not list is dropped.
class MeleeEventHandler final : public engine::Component {
 public:
  static constexpr std::string_view kStrikeEvent = "Strike";

  void Describe(engine::Fields& fields) override;
  void CreateStep() override;
  void EnableStep() override;
  void DisableStep() override;

  void OnMeleeEvent(const std::string& eventKey);
  const engine::Signal<MeleeEventObject>& MeleeEvent() const { return _meleeEvent; }
  const std::map<std::string, MeleeEventObject>& Events() const { return _eventInfo; }

 private:
  engine::Asset<MeleeEventsData> _eventsData;
  engine::Ref<engine::Animator> _animator;
  std::map<std::string, MeleeEventObject> _eventInfo;
  engine::Signal<MeleeEventObject> _meleeEvent;
  engine::Lifetime _relay;
};

}  // namespace cast
