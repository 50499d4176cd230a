/*
 * Turns a blast or a knock from an object into severed limbs, pushes, lost health, death, sound
 * and effects. Each Create builds a handler bound to one character, and its GetDamage carries out
 * the whole reaction to one hit. The handlers that sever limbs edit the dispatcher's own list of
 * severable parts in place, so what one hit removes is gone for the next. The knock handlers also
 * share a cool-down that spans the whole body.
 */
#include "characters/damage/blast_handlers.h"

#include "characters/character.h"
#include "characters/parts/character_part.h"
#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/ragdoll/muscle_relay.h"
#include "engine/ragdoll/puppet.h"
#include "engine/scene/layers.h"
#include "engine/tasks/task.h"
#include "frame/prefs/hashes.h"
#include "world/damage/explosion.h"
#include "world/paint/paint_link.h"

namespace cast {

using namespace engine;
using world::DamageArgs;
using world::PartType;

REGISTER_TYPE(ExplosionHandlerData);
REGISTER_TYPE(TitanExplosionHandlerData);
REGISTER_TYPE(HitObjectData);
REGISTER_TYPE(HitWussData);

namespace {

// There is one effect per character, so a new hit moves it and restarts it, even if it is still
// playing for the last one.
void RestartTakeDamage(Character& character, Vec3 point) {
  const Ref<ParticleSystem> effect = character.DefaultTakeDamage;
  if (!effect) return;
  effect->Self().SetPosition(point);
  effect->Stop();
  effect->Play();
}

void ImpactAnimation(Character& character) {
  const Ref<Animator> animator = character.Animator();
  // A crawling body gets no impact trigger.
  if (animator && !animator->GetBool(frame::AHash::Crawl)) animator->SetTrigger(frame::AHash::Impact);
}

// Severs the parts that `pick` chooses from the dispatcher's list and takes them off it.
template <class Pick>
void SeverWhere(std::vector<Ref<CharacterPart>>& parts, Pick pick) {
  for (const Ref<CharacterPart>& part : parts) {
    if (part && pick(*part)) part->Disconnect();
  }
  // Empty entries and parts that were already severed go too, whatever `pick` said of them.
  std::erase_if(parts, [](const Ref<CharacterPart>& part) { return !part || part->Disconnected; });
}

void SeverAll(std::vector<Ref<CharacterPart>>& parts) {
  SeverWhere(parts, [](const CharacterPart&) { return true; });
}

// Blast reaction for ordinary bodies: it kills whatever health is left, and the blast's size and
// the kind of body decide only which limbs come off.
class ExplosionCharacterHandler final : public ICharDamageHandler {
 public:
  explicit ExplosionCharacterHandler(Character& character)
      : _character(&character), _tempCharParts(character.Parts()) {}

  void GetDamage(CharacterPart& part, DamageArgs& args) override {
    // A record without a blast behind it (its sender gone or of another kind) severs and pushes nothing.
    if (const Ref<world::IExplosion> explosion = args.Sender.As<world::IExplosion>()) {
      // Severing comes before the push, because AddForce skips disconnected parts and so moves
      // only what is still attached.
      DisconnectLogic(*explosion, args);
      AddForce(*explosion, args);
    }
    // The record is passed by reference, so the scaled amount reaches the health, Death and the
    // caller: 20 with a multiplier of 2 becomes 40.
    args.Amount *= world::DamageMultiplayer::GetMultiplier(part.PartType());
    _character->HealthRecord().GetDamage(args);
    _character->Death(part.PartType(), args);
    _character->PlayDamageAudio(PartMaterial::Meat);
    RestartTakeDamage(*_character, args.HitPoint);
  }

 private:
  void DisconnectLogic(const world::IExplosion& explosion, const DamageArgs& args) {
    std::vector<Ref<CharacterPart>>& parts = _character->DamageHandler().DisconnectableParts();
    // A big blast takes every severable part, whatever the kind of body. A blast that is neither
    // big nor small severs nothing but still pushes.
    if (explosion.ExplosionType() == world::ExplosionType::Big) return SeverAll(parts);
    if (explosion.ExplosionType() != world::ExplosionType::Small) return;
    const PartType kind = AtTheLegs(args.HitPoint) ? PartType::Legs : PartType::Arms;
    switch (_character->CharacterType) {
      case CharacterType::Wuss:
        return SeverAll(parts);
      case CharacterType::Default:
      case CharacterType::Monster:
        return SeverWhere(parts, [kind](const CharacterPart& p) { return p.PartType() == kind; });
      case CharacterType::Heavy: {
        // A heavy body loses at most one part: the first of the wanted kind, or a random one of
        // those left. With a hit at the legs and only arms in the list, an arm goes.
        const auto first =
            std::ranges::find_if(parts, [kind](const Ref<CharacterPart>& p) { return p && p->PartType() == kind; });
        Ref<CharacterPart> chosen = first != parts.end() ? *first : Ref<CharacterPart>();
        if (!chosen && !parts.empty()) chosen = parts[Random().Range(0, static_cast<int>(parts.size()))];
        // Compared by address, so just the chosen part matches; with an empty list `chosen` is
        // null and nothing is severed.
        return SeverWhere(parts, [&chosen](const CharacterPart& p) { return &p == chosen.Get(); });
      }
      default:
        return;
    }
  }

  // Nearer the legs' hit volume than the head's; a tie goes to the arms.
  bool AtTheLegs(Vec3 point) const {
    const Ref<CharacterDamageProvider> head = _character->HeadProvider();
    const Ref<CharacterDamageProvider> legs = _character->LegsProvider();
    // Without both hit volumes there is nothing to compare, so the hit counts as one at the arms.
    if (!head || !legs) return false;
    return Distance(point, head->Self().Position()) > Distance(point, legs->Self().Position());
  }

  // The push stays in the play plane, whatever depth the blast came from. It is a force held for one physics step,
  // so each part takes that much impulse.
  void AddForce(const world::IExplosion& explosion, const DamageArgs& args) {
    const float step = Time().PhysicsStep();
    // The depth component is dropped without renormalising, so a blast mostly along the depth
    // pushes less. With a normal of (0.6, 0.8, 0) and a hit force of 10 the force is (30, 40, 0),
    // and a step of 0.02 makes that an impulse of (0.6, 0.8, 0).
    const Vec3 force(args.Normal.x * explosion.HitForce() * 5, args.Normal.y * explosion.HitForce() * 5, 0);
    for (const Ref<CharacterPart>& part : _tempCharParts) {
      if (!part || part->Disconnected) continue;
      if (const Ref<MuscleRelay> muscle = part->MuscleBroadcaster())
        muscle->Hit(explosion.UnPin(), force * step, args.HitPoint);
    }
  }

  Ref<Character> _character;
  // A copy of the part list taken when the handler is built, apart from the dispatcher's shrinking
  // list; severed parts stay in it, hence the Disconnected test in AddForce.
  std::vector<Ref<CharacterPart>> _tempCharParts;
};

// A titan's blast reaction takes the amount unscaled, severs and pushes nothing, and leads to
// death only once the health has run out.
class TitanExplosionHandler final : public ICharDamageHandler {
 public:
  explicit TitanExplosionHandler(Character& character) : _character(&character) {}

  void GetDamage(CharacterPart& part, DamageArgs& args) override {
    _character->HealthRecord().GetDamage(args);
    _character->PlayDamageAudio(PartMaterial::Meat);
    if (_character->Health().IsDead()) _character->Death(part.PartType(), args);
    ImpactAnimation(*_character);
    RestartTakeDamage(*_character, args.HitPoint);
  }

 private:
  Ref<Character> _character;
};

// Handles knocks from objects: GetDamage decides whether a hit counts and starts the cool-down,
// and the virtual Damage applies it, so a derived kind changes the effect but keeps the filters.
class HitObjectDamageHandler : public ICharDamageHandler {
 public:
  explicit HitObjectDamageHandler(Character& character)
      : _character(&character), _ragdollLayer(LayerNamed("Ragdoll")), _weapon(LayerNamed("Weapon")) {}

  void GetDamage(CharacterPart& part, DamageArgs& args) override {
    // The flag belongs to the handler and not to a part, so a knock on the head also shuts out one
    // on the leg until the cool-down ends. Hits rejected by the tests below start no cool-down.
    if (_delay) return;
    if (_character->RagdollRig().State().Value() == PuppetState::GetUp) return;
    // Contacts with the ragdoll and weapon layers are ignored. A sender that is not a collider has
    // no layer to test and goes through as a hit.
    if (const Ref<Collider> other = args.Sender.As<Collider>()) {
      const int layer = other->Self().Layer();
      if (layer == _ragdollLayer || layer == _weapon) return;
    }
    Damage(part, args);
    // The cool-down belongs to the character's dispatcher, so it ends with the character.
    _character->DamageHandler().Run(Delay());
  }

 protected:
  // The record is taken by value, so the scaling stays in here and the caller's amount is
  // unchanged.
  virtual void Damage(CharacterPart& part, DamageArgs args) {
    args.Amount *= world::DamageMultiplayer::GetMultiplier(part.PartType());
    _character->HealthRecord().GetDamage(args);
    if (_character->Health().HealthPercent() == 0) _character->Death(part.PartType(), args);
    _character->PlayDamageAudio(PartMaterial::Meat);
    RestartTakeDamage(*_character, args.HitPoint);
    if (const Ref<world::PaintLink> paint = _character->Painter()) {
      // The normal is reversed so that the decal looks into the struck surface.
      paint->HandleDecal(args.HitPoint, LookRotation(-args.Normal));
    }
  }

  Ref<Character> _character;

 private:
  Task<> Delay() {
    _delay = true;
    // Qualified, because the member of the same name hides the engine's function inside this
    // class.
    co_await engine::Delay(kHitObjectCoolDown);
    _delay = false;
  }

  int _ragdollLayer;
  int _weapon;
  bool _delay = false;
};

// For this kind of body any knock that passes the filters is fatal and takes off all severable
// parts, whatever its amount; the base's scaling, sound, effect and decal are not used.
class HitObjectWussHandler final : public HitObjectDamageHandler {
 public:
  using HitObjectDamageHandler::HitObjectDamageHandler;

 protected:
  void Damage(CharacterPart& part, DamageArgs args) override {
    std::vector<Ref<CharacterPart>>& parts = _character->DamageHandler().DisconnectableParts();
    for (const Ref<CharacterPart>& limb : parts) {
      if (limb) limb->Disconnect();
    }
    _character->Death(part.PartType(), args);
    _character->Health().Died(args);
    // Emptied last, since `parts` is the dispatcher's own list and the loop above needs its
    // entries to sever them.
    parts.clear();
  }
};

}  // namespace

std::unique_ptr<ICharDamageHandler> ExplosionHandlerData::Create(Character& character) const {
  return std::make_unique<ExplosionCharacterHandler>(character);
}

std::unique_ptr<ICharDamageHandler> TitanExplosionHandlerData::Create(Character& character) const {
  return std::make_unique<TitanExplosionHandler>(character);
}

std::unique_ptr<ICharDamageHandler> HitObjectData::Create(Character& character) const {
  return std::make_unique<HitObjectDamageHandler>(character);
}

std::unique_ptr<ICharDamageHandler> HitWussData::Create(Character& character) const {
  return std::make_unique<HitObjectWussHandler>(character);
}

}  // namespace cast
