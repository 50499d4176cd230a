/*
 * Scales a bullet or laser record by where it landed and answers with wounds, death, effects and
 * sound. A data asset's Create binds a fresh handler to one character, so state such as the
 * bleeding budget is never shared between bodies. Handlers that take health scale the amount
 * first, then take the points, then test for zero. The frail human's handler edits the
 * dispatcher's limb list instead, and the dispatcher reacts to that once the strategy returns.
 * Effects are either restarted in place on the character or borrowed from its pool and given back.
 */
#include "characters/damage/hit_scan_handlers.h"

#include <stdexcept>

#include "characters/character.h"
#include "characters/character_queries.h"
#include "characters/parts/character_part.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/content/fields.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/ragdoll/puppet.h"
#include "engine/render/shape.h"
#include "engine/tasks/task.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "frame/prefs/hashes.h"
#include "world/paint/paint_link.h"

namespace cast {

using namespace engine;
using world::DamageArgs;
using world::DamageType;
using world::HitType;
using world::PartType;

REGISTER_TYPE(HitScanHandlerData);
REGISTER_TYPE(TitanHitScanHandlerData);
REGISTER_TYPE(HitScanWussHandlerData);
REGISTER_TYPE(LaserHandlerData);
REGISTER_TYPE(MonsterLaserHandlerData);

// Gives 60 for Heavy, 30 for the other kinds, and -1 for Wuss, which fails the budget test in
// EnableBloodFX before a stream is borrowed.
float BloodBudget(CharacterType type) {
  constexpr float kSeconds = 30;
  return type == CharacterType::Heavy ? kSeconds * 2 : type == CharacterType::Wuss ? -1 : kSeconds;
}

namespace {

// The character has one instance of the effect, so a second hit moves it and cuts the first short.
// Stopping first makes a running effect begin again; a missing effect is skipped.
void Restart(const Ref<ParticleSystem>& effect, Vec3 point) {
  if (!effect) return;
  effect->Self().SetPosition(point);
  effect->Stop();
  effect->Play();
}

void TakeDamageEffect(Character& character, const CharacterPart& part, const DamageArgs& args) {
  Restart(part.PartType() == PartType::Head ? character.BigTakeDamage : character.DefaultTakeDamage, args.HitPoint);
}

// Must follow the health change, as it reads what is left. It keeps no memory of an earlier death,
// so a later hit that finds zero health calls Death again.
void DeathTest(Character& character, const CharacterPart& part, DamageArgs& args) {
  if (character.Health().HealthPercent() == 0) character.Death(part.PartType(), args);
}

// A crawling body gets no trigger. The dispatcher sets Crawl after the strategy has returned, so
// the very hit that takes the last leg still triggers Impact.
void ImpactAnimation(Character& character) {
  const Ref<Animator> animator = character.Animator();
  if (animator && !animator->GetBool(frame::AHash::Crawl)) animator->SetTrigger(frame::AHash::Impact);
}

// A pooled effect played once at a point, facing `forward`, and given back when it is done.
void OneShot(Character& character, const std::string& name, Vec3 point, Vec3 forward,
             std::vector<ParticlePiece> pieces = {}) {
  const Ref<frame::IVFXFactory> factory = character.VFXFactory();
  Ref<ParticleSystem> effect;
  // A missing factory, an empty name or a pool that has nothing to give means no effect, and the
  // hit goes on without it.
  if (!factory || name.empty() || !factory->TryGetParticle(name, effect)) return;
  effect->Self().SetPositionAndRotation(point, LookRotation(forward));
  // Set before Play and on every use, with an empty list too, so that a pooled effect does not
  // keep the pieces of an earlier burst.
  effect->SetPieces(std::move(pieces));
  effect->Play();
  factory->AutoRelease(name, effect);
}

// The collider the hit landed on: the ray's, else the one the custom data names.
Ref<Collider> HitCollider(const DamageArgs& args) {
  // The ray's collider wins when both are present; the result is empty when neither names one.
  if (args.RaycastHit.Collider) return args.RaycastHit.Collider;
  return args.CustomData.As<Collider>();
}

// Holds the bleeding state of one body: how many streams are running and how much of the budget
// they have left between them.
class HitScanCharacterHandler final : public ICharDamageHandler {
 public:
  explicit HitScanCharacterHandler(Character& character)
      : _character(&character), _mainDuration(BloodBudget(character.CharacterType)) {}

  void GetDamage(CharacterPart& part, DamageArgs& args) override {
    // Scaled in place before the health record sees it, so the caller's record also holds the
    // scaled amount afterwards.
    args.Amount *= world::DamageMultiplayer::GetMultiplier(part.PartType(), part.PartMaterial);
    _character->HealthRecord().GetDamage(args);
    DeathTest(*_character, part, args);
    _character->PlayDamageAudio(part.PartMaterial);
    // Runs for a killing hit as well, so the last bullet still leaves its wound or sparks.
    EnableFX(part, args);
    ImpactAnimation(*_character);
  }

 private:
  void EnableFX(CharacterPart& part, DamageArgs& args) {
    switch (part.PartMaterial) {
      case PartMaterial::Metal:
        return MetalFX(args);
      case PartMaterial::Meat:
        return MeatFX(part, args);
    }
    // Reached only by a value outside the cases above. With no default case, the compiler can warn
    // when a new material is left out.
    throw std::out_of_range("partMaterial");
  }

  void MetalFX(const DamageArgs& args) { OneShot(*_character, _character->MetalFxName, args.HitPoint, -args.Normal); }

  void MeatFX(CharacterPart& part, DamageArgs& args) {
    // A scene without the painter, as the test yards, bleeds without paint.
    if (const Ref<world::PaintLink> paint = _character->Painter())
      paint->HandleDecal(args.HitPoint, LookRotation(-args.Normal));
    // A Big hit anywhere but the Body deforms the part in place of the wound effect and the
    // stream. A Big hit on the Body falls through and bleeds like any other; both leave paint.
    if (part.PartType() != PartType::Body && args.DamageType == DamageType::Big) {
      part.ActivateBlendShape(args);
      return;
    }
    // A head gets the wound effect but no stream. The coroutine takes its own copy of the record,
    // because it runs on long after this hit has returned.
    if (part.PartType() != PartType::Head) _character->DamageHandler().Run(EnableBloodFX(args));
    TakeDamageEffect(*_character, part, args);
  }

  // Every playing stream drains the one budget each frame; once it is spent they all stop, and no more start.
  Task<> EnableBloodFX(DamageArgs args) {
    const Ref<frame::IVFXFactory> factory = _character->VFXFactory();
    const std::string name = _character->BloodStreamName;
    // MaxSize caps the streams running at once. The count rises only once a stream has been
    // obtained, so a failed request uses up no place.
    if (!factory || name.empty() || _currentBloodStreamCount >= _character->MaxSize || _mainDuration < 0) co_return;
    Ref<ParticleSystem> stream;
    if (!factory->TryGetParticle(name, stream)) co_return;
    const Ref<ParticleSystem> pool = BloodPool(*stream);
    SetUpFx(args, *stream, pool);
    ++_currentBloodStreamCount;
    // A stream never stops by itself: it keeps its place until the shared budget falls below zero.
    // One stream makes 30 seconds last 30, while three together take 3 seconds off per second and
    // spend it in 10.
    while (_mainDuration >= 0) {
      co_await NextFrame();
      _mainDuration -= Time().Delta();
    }
    DisableFX(stream, pool);
    // The stream rides a limb and may have been destroyed with it, so it is tested before going
    // back under the name it was borrowed by.
    if (stream) factory->Release(name, stream);
  }

  // The stream spurts from the hit along the ray's normal, and rides the limb it hit.
  static void SetUpFx(const DamageArgs& args, ParticleSystem& stream, const Ref<ParticleSystem>& pool) {
    stream.Self().SetActive(true);
    stream.Self().SetPosition(args.HitPoint);
    // With no collider known, the stream keeps the parent it came with and stays at the hit point
    // instead of following a limb.
    if (const Ref<Collider> collider = HitCollider(args)) stream.Self().SetParent(&collider->Self());
    stream.Self().SetRotation(LookRotation(args.RaycastHit.Normal));
    if (pool) pool->Play();
    stream.Play();
  }

  // What the stream and its pool have let out lives on; only the spurting stops.
  void DisableFX(const Ref<ParticleSystem>& stream, const Ref<ParticleSystem>& pool) {
    if (stream) stream->Stop();
    if (pool) pool->Stop();
    // Lowered even when the stream itself is gone, so the count matches the coroutines still
    // running.
    --_currentBloodStreamCount;
  }

  // The pool a stream leaves on the ground rides as its second child, when it has one.
  static Ref<ParticleSystem> BloodPool(const ParticleSystem& stream) {
    // With no child or just one the result is empty, and both users of the pool test for that.
    const auto children = stream.Self().Children();
    return children.size() > 1 ? children[1]->Get<ParticleSystem>() : Ref<ParticleSystem>();
  }

  Ref<Character> _character;
  int _currentBloodStreamCount = 0;
  float _mainDuration;
};

// Takes health like the ordinary handler but knows no materials, bleeds no streams, leaves no
// paint and sets off no impact animation.
class TitanHitScanHandler final : public ICharDamageHandler {
 public:
  explicit TitanHitScanHandler(Character& character) : _character(&character) {}

  void GetDamage(CharacterPart& part, DamageArgs& args) override {
    args.Amount *= world::DamageMultiplayer::GetMultiplier(part.PartType());
    _character->HealthRecord().GetDamage(args);
    DeathTest(*_character, part, args);
    // Any part but the head shares the meat sound and the default wound. The head leaves this path
    // and uses what its own part names, so a head with neither sound nor effect set answers
    // silently.
    if (part.PartType() != PartType::Head) {
      _character->PlayDamageAudio(PartMaterial::Meat);
      Restart(_character->DefaultTakeDamage, args.HitPoint);
      return;
    }
    if (const Ref<frame::IAudioService> audio = _character->AudioService(); audio && part.OverrideHitSound()) {
      // The random pitch, up to a fifth lower or higher, keeps a burst of hits from sounding like
      // one repeated sample.
      audio->PlayOneShot(part.OverrideHitSound(), args.HitPoint,
                         [](AudioSource& source) { source.SetPitch(Random().Range(0.8f, 1.2f)); });
    }
    OneShot(*_character, part.OverrideHitFX(), args.HitPoint, args.Normal);
  }

 private:
  Ref<Character> _character;
};

class HitScanWussHandler final : public ICharDamageHandler {
 public:
  explicit HitScanWussHandler(Character& character) : _character(&character) {}

  // Bullets and lasers take no points from a frail human: it dies of losing its limbs.
  void GetDamage(CharacterPart& part, DamageArgs& args) override {
    // No health is taken here, so the scaled amount matters only to Death and Died, which receive
    // the record.
    args.Amount *= world::DamageMultiplayer::GetMultiplier(part.PartType());
    CharacterDamageHandler& dispatcher = _character->DamageHandler();
    if (args.HitType == HitType::Laser) {
      // The list is cleared after the loop and not inside it, since changing it while walking it
      // would invalidate the iterators.
      for (const Ref<CharacterPart>& limb : dispatcher.DisconnectableParts()) limb->Disconnect();
      dispatcher.DisconnectableParts().clear();
    } else {
      DisconnectPart(part);
    }
    // Losing limbs leaves the health points alone, so they would never reach zero by this route;
    // both death calls are made by hand once no limb is left.
    if (dispatcher.DisconnectableParts().empty()) {
      _character->Death(part.PartType(), args);
      _character->Health().Died(args);
    }
    ImpactAnimation(*_character);
    _character->PlayDamageAudio(PartMaterial::Meat);
    Restart(_character->DefaultTakeDamage, args.HitPoint);
  }

 private:
  // Severs at most one limb per bullet. With two Arms and one Legs listed, a hit on the Body takes
  // the first Arms and leaves two limbs. Once no limb of the kind is listed, another hit there
  // severs nothing.
  void DisconnectPart(const CharacterPart& part) {
    const PartType kind = LimbKind(part.PartType());
    CharacterDamageHandler& dispatcher = _character->DamageHandler();
    for (const Ref<CharacterPart>& limb : dispatcher.DisconnectableParts()) {
      if (limb->PartType() == kind) {
        limb->Disconnect();
        break;
      }
    }
    // Done after the loop, because it erases from the list being walked. It relies on the limb's
    // Disconnected flag to find what to drop.
    dispatcher.ForgetSevered();
  }

  // Folds five parts into three kinds of limb: a hit on the Body costs an arm, and a Foot counts
  // as Legs.
  static PartType LimbKind(PartType hit) {
    switch (hit) {
      case PartType::Head:
        return PartType::Head;
      case PartType::Body:
      case PartType::Arms:
        return PartType::Arms;
      case PartType::Legs:
      case PartType::Foot:
        return PartType::Legs;
    }
    throw std::out_of_range("partType");
  }

  Ref<Character> _character;
};

// Below zero health the body is not left lying: it bursts into chunks and is removed. A hit it
// survives gives only a wound and a sound.
class LaserCharacterHandler final : public ICharDamageHandler {
 public:
  // The burst body is taken away this long after the kill.
  static constexpr float kRemoveDelay = 0.1f;

  LaserCharacterHandler(Character& character, float pieceScale) : _character(&character), _pieceScale(pieceScale) {}

  void GetDamage(CharacterPart& part, DamageArgs& args) override {
    args.Amount *= world::DamageMultiplayer::GetMultiplier(part.PartType());
    _character->HealthRecord().GetDamage(args);
    if (_character->Health().HealthPercent() != 0) {
      TakeDamageEffect(*_character, part, args);
      _character->PlayDamageAudio(PartMaterial::Meat);
      return;
    }
    _character->Death(part.PartType(), args);
    // The titan dies but keeps its body: no burst, no removal and no explosion sound.
    if (IsTitan(*_character)) return;
    // Called before the removal is ordered, because the chunks are measured from the body's own
    // shapes and bones.
    MeatExplosionFX();
    _character->Self().Destroy(kRemoveDelay);
    if (const Ref<frame::IAudioService> audio = _character->AudioService(); audio && _character->ExplosionSound) {
      audio->PlayOneShot(_character->ExplosionSound, args.HitPoint, 1.0f);
    }
  }

 private:
  // Along the body from the feet toward the head, bursting from its middle so that the pieces fly every way.
  void MeatExplosionFX() {
    const Puppet& rig = _character->RagdollRig();
    const int foot = rig.FirstMuscleIn(MuscleGroup::Foot);
    const int head = rig.FirstMuscleIn(MuscleGroup::Head);
    // A rig lacking either group gives no burst, yet the caller still removes the body and plays
    // the sound.
    if (foot < 0 || head < 0) return;
    const Vec3 from = rig.Muscles()[foot].Object().Position();
    const Vec3 to = rig.Muscles()[head].Object().Position();
    // With the foot at height 0 and the head at 1.8 the burst sits at 0.9 and faces up. When the
    // two nearly coincide there is no usable direction, so a plain zero is passed instead of a
    // tiny difference.
    OneShot(*_character, _character->ExplosionName, (from + to) * 0.5f,
            Distance(from, to) <= 1e-5f ? Vec3(0) : to - from, Pieces());
  }

  // Chunks of the body's own shapes, in their own colours, a little smaller than the shapes they come from.
  std::vector<ParticlePiece> Pieces() const {
    std::vector<ParticlePiece> pieces;
    if (!_character->ExplosionFX) return pieces;
    for (const Ref<Shape>& shape : _character->ExplosionFX->GetAllInChildren<Shape>()) {
      // Shapes switched off are left out, so the burst shows only what was visible on the body.
      if (!shape->IsActiveAndEnabled()) continue;
      // Size and corner radius shrink by the same factor, which keeps the proportions: at 0.5, a
      // radius of 0.1 becomes 0.05.
      pieces.push_back({shape->Size() * _pieceScale, shape->GetColor(), shape->CornerRadius() * _pieceScale});
    }
    return pieces;
  }

  Ref<Character> _character;
  float _pieceScale;
};

// Touches neither the amount nor the health record, so a laser cannot bring a body with this
// strategy to its death.
class MonsterLaserHandler final : public ICharDamageHandler {
 public:
  explicit MonsterLaserHandler(Character& character) : _character(&character) {}

  void GetDamage(CharacterPart& part, DamageArgs& args) override {
    TakeDamageEffect(*_character, part, args);
    _character->PlayDamageAudio(PartMaterial::Meat);
  }

 private:
  Ref<Character> _character;
};

}  // namespace

std::unique_ptr<ICharDamageHandler> HitScanHandlerData::Create(Character& character) const {
  return std::make_unique<HitScanCharacterHandler>(character);
}

std::unique_ptr<ICharDamageHandler> TitanHitScanHandlerData::Create(Character& character) const {
  return std::make_unique<TitanHitScanHandler>(character);
}

std::unique_ptr<ICharDamageHandler> HitScanWussHandlerData::Create(Character& character) const {
  return std::make_unique<HitScanWussHandler>(character);
}

void LaserHandlerData::Describe(Fields& fields) {
  fields.Required("pieceScale", PieceScale);
  // Zero is refused because the chunks would have no size; exactly 1 is allowed and keeps the
  // shapes' full size.
  fields.Check(PieceScale > 0 && PieceScale <= 1, "a laser's chunks are no bigger than the shapes they come from");
}

std::unique_ptr<ICharDamageHandler> LaserHandlerData::Create(Character& character) const {
  return std::make_unique<LaserCharacterHandler>(character, PieceScale);
}

std::unique_ptr<ICharDamageHandler> MonsterLaserHandlerData::Create(Character& character) const {
  return std::make_unique<MonsterLaserHandler>(character);
}

}  // namespace cast
