/*
 * Turns damage on a titan's armour into pieces falling off, and hits on single pieces into sparks
 * and sound. The two paths are separate: a group's trigger feeds OnTriggerGetDamage, which counts
 * points and drops pieces, while a struck piece calls OnHitAttachment, which counts nothing. Init
 * joins them up and passes the signals of the groups on through the manager, so a listener
 * subscribes once there. The groups refer into _characterAttachments, so that list must stay as it
 * is while they live.
 */
#include "characters/titan/attachment_manager.h"

#include "characters/character.h"
#include "characters/titan/character_attachment.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "world/damage/infection.h"
#include "world/damage/melee_custom_data.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(AttachmentManager);

namespace {
constexpr world::HitType kEveryHit = world::HitType::RayCast | world::HitType::Explosion | world::HitType::HitObject |
                                     world::HitType::Elemental | world::HitType::Laser | world::HitType::Melee;
}  // namespace

void AttachmentGroupData::Describe(Fields& fields) {
  REQUIRED_FIELD(GroupName);
  REQUIRED_FIELD(CharacterAttachments);
  REQUIRED_FIELD(ExplosionTrigger);
  fields.Check(!CharacterAttachments.empty(), "an armour group needs at least one piece");
}

CharacterAttachmentGroup::CharacterAttachmentGroup(const AttachmentGroupData& data) : _data(data) {}

// Binds the trigger to the titan and fills the queue. The subscription holds this group's address
// for as long as the owner lives, so the group must not move after this call.
void CharacterAttachmentGroup::Init(Character& character, Lifetime& owner) {
  _character = &character;
  _data.ExplosionTrigger->Character = &character;
  _data.ExplosionTrigger->OnDamage().Subscribe(owner,
                                               [this](const world::DamageArgs& args) { OnTriggerGetDamage(args); });
  _health.Enable(false);
  // Three pieces give 3 * 150 + 100 = 550 points.
  const float points = kDamagePerPiece * static_cast<float>(_data.CharacterAttachments.size()) + kSpareHealth;
  _health.SetMaxHealthValue(points);
  _health.SetCurrentHealth(points);
  _health.SetReceptiveHits(kEveryHit);
  _droppableQueue = _data.CharacterAttachments;
}

// Two sums run side by side. _accumulatedDamage belongs to one frame and shuts the group for the
// rest of it once it reaches 150; AccumulatedDamage carries over between frames and decides when a
// piece falls. With hits of 100, 100 and 100 in one frame, the second brings both to 200 and drops
// a piece, and the third is ignored.
void CharacterAttachmentGroup::OnTriggerGetDamage(const world::DamageArgs& args) {
  const int64_t frame = Time().Frame();
  if (frame != _frame) {
    _frame = frame;
    _accumulatedDamage = 0;
    _blockDamage = false;
  }
  if (_blockDamage) return;
  // The titan's own blows pass through its armour.
  if (args.Sender && _character && args.Sender == Ref<Object>(_character.Get())) return;
  _accumulatedDamage += args.Amount;
  if (_accumulatedDamage >= kDamagePerPiece) _blockDamage = true;
  // Stored before the signals go out, because the titan's death on losing its head group reads it
  // through LastArgs.
  _lastArgs = args;
  // Melee details go back to their pool when the blow is over; the kept record must not read them later.
  if (_lastArgs.CustomData.As<world::MeleeCustomData>()) _lastArgs.CustomData = nullptr;
  world::DamageArgs record = args;
  _health.GetDamage(record);
  AccumulatedDamage += args.Amount;
  if (AccumulatedDamage < kDamagePerPiece) return;
  // Set to zero rather than lowered by 150, so a surplus is lost: one hit of 400 drops a single
  // piece and leaves nothing towards the next.
  AccumulatedDamage = 0;
  // Empty entries are stepped over, so a missing piece does not use up the drop that was earned.
  while (_nextPiece < _droppableQueue.size()) {
    const Ref<CharacterAttachment> piece = _droppableQueue[_nextPiece++];
    if (!piece) continue;
    piece->DropPart(args);
    _onAttachmentDropped.Emit(*piece);
    break;
  }
  // Comes after the piece's own signal, so listeners hear of the last piece before they hear that
  // the group is bare.
  if (PiecesLeft() == 0) _onAllPiecesDropped.Emit(*this);
}

AttachmentManager::AttachmentManager() = default;
AttachmentManager::~AttachmentManager() = default;

void AttachmentManager::Describe(Fields& fields) {
  REQUIRED_FIELD(_characterAttachments);
  FIELD(_effectName);
  FIELD(_hitSound);
}

void AttachmentManager::Inject(Scope& scope) {
  _audioService = scope.Find<frame::IAudioService>();
  _vfxFactory = scope.Find<frame::IVFXFactory>();
}

void AttachmentManager::Init(Character& character) {
  _character = &character;
  _infected = Self().Get<world::IInfected>();
  _groups.clear();
  for (const AttachmentGroupData& data : _characterAttachments) {
    // Held by pointer, so the group keeps its address when _groups grows.
    auto group = std::make_unique<CharacterAttachmentGroup>(data);
    group->Init(character, *this);
    for (const Ref<CharacterAttachment>& piece : data.CharacterAttachments) {
      if (piece) piece->Init(*this, character);
    }
    group->OnAllPiecesDropped().Subscribe(*this,
                                          [this](CharacterAttachmentGroup& bare) { _onGroupDestroyed.Emit(bare); });
    group->OnAttachmentDropped().Subscribe(*this,
                                           [this](CharacterAttachment& piece) { _onAttachmentDropped.Emit(piece); });
    _groups.push_back(std::move(group));
  }
}

std::vector<Ref<Collider>> AttachmentManager::AllColliders() const {
  std::vector<Ref<Collider>> colliders;
  for (const AttachmentGroupData& data : _characterAttachments) {
    for (const Ref<CharacterAttachment>& piece : data.CharacterAttachments) {
      // A piece that was knocked off still counts here, since IsDropped is not asked.
      if (piece && piece->Collider) colliders.push_back(piece->Collider);
    }
  }
  return colliders;
}

// Gives null for an unknown name. The manager owns the result, and another Init destroys it.
CharacterAttachmentGroup* AttachmentManager::Group(std::string_view name) const {
  for (const auto& group : _groups) {
    if (group->GroupName() == name) return group.get();
  }
  return nullptr;
}

void AttachmentManager::OnHitAttachment(CharacterAttachment&, world::DamageArgs& args) {
  if (const Ref<world::ICureInfection> cure = args.Sender.As<world::ICureInfection>(); cure && _infected)
    _infected->CureInfection(cure);
  Ref<ParticleSystem> effect;
  if (_vfxFactory && !_effectName.empty() && _vfxFactory->TryGetParticle(_effectName, effect)) {
    effect->Self().SetPosition(args.HitPoint);
    // A zero normal has no direction to look along, so the effect then keeps the rotation it came
    // with.
    if (Length(args.Normal) > kEpsilon) effect->Self().SetRotation(LookRotation(args.Normal));
    effect->Play();
    _vfxFactory->AutoRelease(_effectName, effect);
  }
  if (_audioService && !_hitSound.empty()) {
    const auto& clip = _hitSound[static_cast<size_t>(Random().Range(0, static_cast<int>(_hitSound.size())))];
    _audioService->PlayOneShot(clip, args.HitPoint,
                               [](AudioSource& source) { source.SetPitch(Random().Range(0.8f, 1.2f)); });
  }
}

}  // namespace cast
