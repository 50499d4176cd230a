/*
 * Runs both titans' fighting from CycleEnd, steered by the levels that Upgrade reads. The purple
 * titan's cycle end may start a special and then throws the side blades; each blade flies, hits
 * and returns in one coroutine and reports to the attack through the scope it got in Init. The red
 * titan's cycle end fires the guns and may enter the laser stance, whose clip later sends the stun
 * wave through OnAttack. In both, the count to the next special keeps falling while no enemy is
 * near.
 */
#include "modes/survival/survival_titans.h"

#include <array>

#include "characters/monster/monster_attack.h"
#include "engine/animation/animator.h"
#include "engine/audio/sound_clip.h"
#include "engine/container/scope_builder.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tween.h"
#include "frame/audio/audio_service.h"
#include "frame/prefs/hashes.h"
#include "meta/kit/animator_event_handler.h"
#include "modes/survival/survival_crowd.h"
#include "modes/survival/survival_enemy.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_projectiles.h"
#include "world/damage/stun.h"

namespace modes::survival {

REGISTER_TYPE(SurvivalPurpleTitanScope);
REGISTER_TYPE(SurvivalRedTitanScope);
REGISTER_TYPE(PurpleTitanBackWeapon);
REGISTER_TYPE(SurvivalPurpleTitanSidearm);

namespace {
constexpr float kClipVolume = 1;
constexpr float kSettleSeconds = 0.5f;
// Degrees a blade spins through: twice over its flight, and at this rate on its way back.
constexpr float kFlightSpin = 720;
constexpr float kReturnSpin = 720;
// Together with the blade's kSegments this sets the flight time, 30 / 60 = half a second; changing
// either changes it.
constexpr float kSegmentsPerSecond = 60;
// How much faster the purple titan's cycle runs than its blades' upgrades alone would make it.
constexpr float kPurpleSpeedBonus = 0.25f;

// The frame's last phase, once whatever moves things this frame has moved them.
Wait EndOfFrame() {
  return Wait(Phase::Presentation, [] { return true; });
}
}  // namespace

void SurvivalPurpleTitanScope::Describe(Fields& fields) {
  SurvivalPlayerScope::Describe(fields);
  REQUIRED_FIELD(_backWeapon);
  REQUIRED_FIELD(_sidearmL);
  REQUIRED_FIELD(_sidearmR);
  FIELD(_screenParticleSystem);
  FIELD(_stunDuration);
  FIELD(_soundWave);
  FIELD(_backKnifeClip);
  FIELD(_knifeClip);
  fields.Check(_stunDuration >= 0, "a stun lasts no less than nothing");
}

void SurvivalPurpleTitanScope::RegisterInherentsDependency(ScopeBuilder& builder) {
  builder.Add<SurvivalPurpleTitanAttack, SurvivalPlayerAttack>();
}

void SurvivalPurpleTitanScope::StartStep() {
  SurvivalPlayerScope::StartStep();
  HeroAnimator().SetFloat(frame::AHash::StunSpeed, kStunSpeed);
  _sidearmL->Init(*this);
  _sidearmR->Init(*this);
}

void SurvivalRedTitanScope::Describe(Fields& fields) {
  SurvivalPlayerScope::Describe(fields);
  REQUIRED_FIELD(_secondWeapon);
  FIELD(_stunDuration);
  FIELD(_soundWaves);
  FIELD(_soundWave);
  fields.Check(_stunDuration >= 0, "a stun lasts no less than nothing");
}

void SurvivalRedTitanScope::RegisterInherentsDependency(ScopeBuilder& builder) {
  builder.Add<SurvivalRedTitanAttack, SurvivalPlayerAttack>();
}

void SurvivalRedTitanScope::StartStep() {
  SurvivalPlayerScope::StartStep();
  HeroAnimator().SetFloat(frame::AHash::StunSpeed, kStunSpeed);
}

// The two boosts count from 1, so one 1 is taken off their sum: 1.2 and 1.1 give 1.3, and the
// purple bonus makes that 1.55.
void SurvivalPurpleTitanAttack::Upgrade() {
  HummerLevel = BoostLevel("hummerBoost");
  _stunLevel = BoostLevel("stunBoost");
  _handLevel = BoostLevel("handBoost");
  _secondHandLevel = BoostLevel("secondHandBoost");
  AttackSpeed = Boost("secondHandBoost") + Boost("handBoost") - 1 + kPurpleSpeedBonus;
}

// The second test has the last word: with neither special bought, the turn ends as false.
void CheckAwailableAttackTypes(bool& stunNext, int hummerLevel, int stunLevel) {
  if (hummerLevel == 0) stunNext = true;
  if (stunLevel == 0) stunNext = false;
}

PurpleSpecial NextPurpleSpecial(bool& stunNext, int hummerLevel, int stunLevel) {
  CheckAwailableAttackTypes(stunNext, hummerLevel, stunLevel);
  const PurpleSpecial special = stunNext && stunLevel > 0 ? PurpleSpecial::Stun
                                : hummerLevel > 0         ? PurpleSpecial::BackWeapon
                                                          : PurpleSpecial::None;
  // The turn flips even when only one special is owned. After the back weapon alone it is left at
  // true, so a stun bought later is the very next special.
  stunNext = !stunNext;
  return special;
}

void SurvivalPurpleTitanAttack::CycleEnd() {
  // The turn is taken only once an enemy is found, so a cycle end without one uses up neither the
  // turn nor the wait.
  if (HummerDelay <= 0 && (_stunLevel > 0 || HummerLevel > 0)) {
    if (const Ref<SurvivalEnemy> enemy = SpecialTarget()) {
      TurnToward(*enemy);
      const PurpleSpecial special = NextPurpleSpecial(_attackType, HummerLevel, _stunLevel);
      if (special != PurpleSpecial::None) {
        EnterAttack();
        // The decrement below also runs at this cycle end. With a wait of 6 the count leaves as 5,
        // is 0 after five more ends, and the sixth may fire again.
        HummerDelay = kSpecialEvery;
        ++_tally.Specials;
      }
      if (special == PurpleSpecial::Stun) {
        Run(StunWave({_purpleTitanScope.ScreenParticleSystem()}, _purpleTitanScope.SoundWave(),
                     _purpleTitanScope.StunDuration() + 1, _stunLevel, world::StunType::Screen));
      } else if (special == PurpleSpecial::BackWeapon) {
        _purpleTitanScope.BackWeapon().Attack([this](const std::string& name) { BackWeaponCallback(name); });
      }
    }
  }
  --HummerDelay;
  Attack();
}

// Any name without a branch sends out the shock wave, so a new moment added to the clips needs a
// branch of its own if it should do something else.
void SurvivalPurpleTitanAttack::BackWeaponCallback(const std::string& name) {
  if (name == "Swush") {
    Swush(name);
  } else if (name == "Extend") {
    Scope.AudioService().PlayOneShot(_purpleTitanScope.BackKnifeClip(), Scope.Self().Position(), kClipVolume);
  } else {
    HammerAttack("Hammer");
  }
}

// The blades don't swap targets: while the left one is out, the first target gets no blade, even
// if the right one is free and flies at the second.
void SurvivalPurpleTitanAttack::Attack() {
  if (CurrentTargetsList.empty()) return;
  SurvivalPurpleTitanSidearm &left = _purpleTitanScope.SidearmL(), &right = _purpleTitanScope.SidearmR();
  if (left.InAttack() && (right.InAttack() || _secondHandLevel <= 0)) return;
  Scope.AudioService().PlayOneShot(_purpleTitanScope.KnifeClip(), Scope.Self().Position(), kClipVolume);
  const Ref<SurvivalEnemy> first = CurrentTargetsList[0];
  if (first && !left.InAttack()) {
    left.Attack(first->Self().Position(), _handLevel);
    ++_tally.Blades;
  }
  if (CurrentTargetsList.size() < 2) return;
  const Ref<SurvivalEnemy> second = CurrentTargetsList[1];
  if (second && !right.InAttack()) {
    right.Attack(second->Self().Position(), _secondHandLevel);
    ++_tally.Blades;
  }
}

void SurvivalPurpleTitanAttack::LateTick() {
  SurvivalPlayerAttack::LateTick();
  AimSecondHand(_secondHandLevel);
}

void SurvivalRedTitanAttack::Upgrade() {
  _stunLevel = BoostLevel("stunBoost");
  _handLevel = BoostLevel("handBoost");
  _secondHandLevel = BoostLevel("secondHandBoost");
  AttackSpeed = Boost("secondHandBoost") + Boost("handBoost") - 1;
}

void SurvivalRedTitanAttack::OnAttack(const cast::MeleeEventObject& event) { StunAttack(event.Info.EventKey); }

// The clip's other moments are dropped here, so the wave leaves on its sound and not when TryStun
// enters the stance.
void SurvivalRedTitanAttack::StunAttack(const std::string& name) {
  if (name != "SoundKill") return;
  Run(StunWave(_redTitanScope.SoundWaves(), _redTitanScope.SoundWave(), _redTitanScope.StunDuration() + 1, _stunLevel,
               world::StunType::Sound));
}

void SurvivalRedTitanAttack::TryStun() {
  if (_stunLevel < 1 || _stunDelay > 0) return;
  if (const Ref<SurvivalEnemy> enemy = SpecialTarget()) {
    TurnToward(*enemy);
    EnterAttack();
    _stunDelay = kSpecialEvery;
    ++_tally.Specials;
  }
}

void SurvivalRedTitanAttack::CycleEnd() {
  // With a single target both guns fire from entry 0; with two or more the second gun starts at
  // entry 1.
  if (_secondHandLevel > 0) {
    if (const Ref<SurvivalWeapon> second = _redTitanScope.SecondWeapon()) {
      BatchGunAttack(*second, CurrentTargetsList.size() >= 2 ? 1 : 0, VolleySize(_secondHandLevel), _secondHandLevel);
    }
  }
  TryStun();
  --_stunDelay;
  if (const Ref<SurvivalWeapon> weapon = Scope.Weapon()) {
    BatchGunAttack(*weapon, 0, VolleySize(_handLevel), _handLevel);
  }
}

void SurvivalRedTitanAttack::LateTick() {
  SurvivalPlayerAttack::LateTick();
  AimSecondHand(_secondHandLevel);
}

void PurpleTitanBackWeapon::Describe(Fields& fields) {
  FIELD(_animators);
  REQUIRED_FIELD(_handler);
}

void PurpleTitanBackWeapon::StartStep() {
  _handler->animationEvent.Subscribe(*this, [this](const std::string& name) {
    if (_callback) _callback(name);
  });
}

void PurpleTitanBackWeapon::Attack(std::function<void(const std::string&)> callback) {
  // Stored before the triggers are set, so that the first moment of this swing already finds the
  // new listener.
  _callback = std::move(callback);
  for (const Ref<Animator>& animator : _animators) {
    if (animator) animator->SetTrigger(frame::AHash::Attack);
  }
}

// For (3, 0, 4) the length on the ground is 5, so the right blade's side is (0.8, 0, 0.6) and the
// left's its opposite. The early return avoids a division by zero.
Vec3 BladeSide(Vec3 direction, bool isLeft) {
  const float flat = Length(Vec2(direction.x, direction.z));
  if (flat <= kEpsilon) return {};
  return Vec3(direction.z, 0, direction.x) / flat * (isLeft ? -1.0f : 1.0f);
}

Vec3 BladeAt(Vec3 start, Vec3 point, Vec3 side, float t) {
  const float middle = t - 0.5f;
  return start + (point - start) * t + side * SurvivalPurpleTitanSidearm::kBulge * (1 - 4 * middle * middle);
}

void SurvivalPurpleTitanSidearm::Describe(Fields& fields) {
  REQUIRED_FIELD(_model);
  REQUIRED_FIELD(_base);
  FIELD(_isLeft);
  FIELD(_returnSpeed);
  FIELD(_trails);
  fields.Check(_returnSpeed > 0, "a blade comes back");
}

// Taken before the first throw detaches the model; Throw needs both to put the blade back.
void SurvivalPurpleTitanSidearm::CreateStep() {
  _startRotation = _model->LocalRotation();
  _parent = _model->Parent();
}

void SurvivalPurpleTitanSidearm::Init(SurvivalPurpleTitanScope& scope) {
  _scope = &scope;
  SwitchTrails(false);
}

void SurvivalPurpleTitanSidearm::Attack(Vec3 point, int meta) {
  if (_inAttack || !_scope) return;
  // Set before the coroutine starts, so that a second call can't put two throws on the same model.
  _inAttack = true;
  Run(Throw(point, meta));
}

Quat SurvivalPurpleTitanSidearm::Spin(float degrees) const { return Euler(Vec3(_isLeft ? -90 : 90, 0, degrees)); }

Task<> SurvivalPurpleTitanSidearm::Throw(Vec3 point, int meta) {
  SwitchTrails(true);
  SceneObject& model = *_model;
  const Vec3 startPos = model.Position();
  const Vec3 side = BladeSide(DirectionTo(startPos, point), _isLeft);
  model.SetParent({});
  // Thirty steps at sixty a second, however fast the frames come, so a blade is as quick on every screen.
  float flown = 0;
  // A quarter of a second gives t = 0.5. The loop ends at t = 1 without placing the blade there:
  // the return starts from the last place shown, while the hit is taken at the point itself.
  for (float t = 0; t < 1; t = std::min(1.0f, flown * kSegmentsPerSecond / kSegments)) {
    co_await EndOfFrame();
    while (_scope && _scope->PauseService().PauseStatus()) co_await NextFrame();
    model.SetPosition(BladeAt(startPos, point, side, t));
    model.SetRotation(Spin(kFlightSpin * t));
    // Added after the pause check, so frames spent paused don't shorten the flight.
    flown += DeltaTime();
  }
  DoDamage(point, meta);
  float rot = 0;
  for (;;) {
    co_await NextFrame();
    while (_scope && _scope->PauseService().PauseStatus()) co_await NextFrame();
    const float step = _returnSpeed * DeltaTime();
    const Vec3 home = _base->Position();
    // At 30 units a second and 60 frames a second a step is 0.5; a blade that close is put home
    // instead of overshooting. This also catches a zero distance before it is normalized.
    if (LengthSquared(home - model.Position()) <= step * step) {
      model.SetPosition(home);
      break;
    }
    model.SetPosition(model.Position() + Normalized(home - model.Position()) * step);
    rot += kReturnSpin * DeltaTime();
    model.SetRotation(Spin(rot));
  }
  _tween.Kill();
  // Keeping the world pose stops the blade from jumping as it is hung back; the tween then turns
  // it to its rest rotation within the parent.
  model.SetParent(_parent, Keep::WorldPose);
  _tween = RotateTo(model, _startRotation, kSettleSeconds, PoseSpace::Local).OnComplete([this] {
    // Only now can the blade be thrown again; a cycle end during the settling still finds it busy.
    _inAttack = false;
    if (_scope) _scope->Attack().TallyBladeBack();
  });
  SwitchTrails(false);
}

// The size of the result buffer caps the hits. Level 0 reaches 2 units and one enemy, level 5
// reaches 4 units and six enemies.
void SurvivalPurpleTitanSidearm::DoDamage(Vec3 pos, int boost) {
  if (!_scope) return;
  std::vector<Ref<SurvivalEnemy>> found(static_cast<size_t>(boost + 1));
  const int count = _scope->PhysicService().SphereCast(pos, static_cast<float>(boost) / 2.5f + 2, found);
  _scope->Attack().TallyBladeHits(count);
  for (int k = 0; k < count; ++k) {
    const Ref<SurvivalEnemy> enemy = found[k];
    if (!enemy) continue;
    world::DamageArgs args(kDamage, this, Self().Position(), world::HitType::RayCast);
    enemy->GetDamage(args);
  }
}

void SurvivalPurpleTitanSidearm::SwitchTrails(bool on) {
  for (const Ref<TrailRenderer>& trail : _trails) {
    if (!trail) continue;
    trail->Restart();
    trail->SetEnabled(on);
  }
}

void SurvivalPurpleTitanSidearm::ClearTrail() {
  for (const Ref<TrailRenderer>& trail : _trails) {
    if (trail) trail->Restart();
  }
}

}  // namespace modes::survival
