#include "units/ground/zorbin_stabble.h"

#include "combat/stabbing/stabber.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/world.h"
#include "frame/effects/vfx_factory.h"
#include "units/ground/zorbin_head.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(ZorbinStabble);
REGISTER_TYPE(MiniBossStabble);

namespace {

constexpr std::string_view kBlood = "StabbBlood";

// The head's pooled blood at the point the blade went in, following the head; none when the pool is dry.
Ref<ParticleSystem> ShowBlood(ZorbinHead& head, SceneObject& target, Vec3 point, Lifetime& owner) {
  const Ref<frame::IVFXFactory> factory = head.VfxFactory();
  Ref<ParticleSystem> blood;
  if (!factory || !factory->TryGetParticle(kBlood, blood, owner)) return {};
  blood->Self().SetPosition(point);
  blood->Self().SetParent(&target);
  blood->Play();
  return blood;
}

void GiveBack(Ref<ZorbinHead> head, Ref<ParticleSystem>& particle) {
  if (!particle) return;
  const Ref<ParticleSystem> blood = std::exchange(particle, {});
  blood->Stop();
  if (!head) return;
  if (const Ref<frame::IVFXFactory> factory = head->VfxFactory()) factory->Release(kBlood, blood);
}

}  // namespace

void ZorbinStabble::Describe(Fields& fields) {
  Stabbable::Describe(fields);
  REQUIRED_FIELD(_zorbinHead);
}

void ZorbinStabble::DisableStep() { ReleaseParticle(); }

void ZorbinStabble::OnStabberEnter(Stabber& stabber, const Collision& collision, const ContactPoint& contact) {
  // One loop serves every blade; the one that started it is the sender of every hit.
  const bool first = !IsStabbed();
  Stabbable::OnStabberEnter(stabber, collision, contact);
  if (first) Run(Bleed(&stabber, contact.Point));
}

void ZorbinStabble::OnStabberExit(Stabber& stabber) {
  Stabbable::OnStabberExit(stabber);
  if (!IsStabbed()) ReleaseParticle();
}

Task<> ZorbinStabble::Bleed(Ref<Stabber> stabber, Vec3 point) {
  const Finally done([this] { ReleaseParticle(); });
  if (!_zorbinHead) co_return;
  ReleaseParticle();
  _particle = ShowBlood(*_zorbinHead, Self(), point, *this);
  co_await Delay(kTick);
  const auto going = [this] { return IsStabbed() && _zorbinHead && !_zorbinHead->Health().IsDead(); };
  while (going()) {
    co_await Delay(kTick);
    if (!going()) break;
    world::DamageArgs args(kDamage, stabber.Get(), Self().Position(), world::HitType::Melee, {},
                           Random().InsideUnitSphere(), world::DamageType::Default, this);
    _zorbinHead->GetDamage(args);
  }
}

void ZorbinStabble::ReleaseParticle() { GiveBack(_zorbinHead, _particle); }

void MiniBossStabble::Describe(Fields& fields) {
  Stabbable::Describe(fields);
  REQUIRED_FIELD(_zorbinHead);
}

void MiniBossStabble::DisableStep() { Release(); }

void MiniBossStabble::OnStabberEnter(Stabber& stabber, const Collision& collision, const ContactPoint& contact) {
  Stabbable::OnStabberEnter(stabber, collision, contact);
  Release();
  if (!_zorbinHead) return;
  _particle = ShowBlood(*_zorbinHead, Self(), contact.Point, *this);
  if (!_particle) return;
  _virtual = Tween::Make(*this, kBleeding, {}, [](float) {}).SetTimeBase(TimeBase::Real).OnKill([this] {
    GiveBack(_zorbinHead, _particle);
  });
}

void MiniBossStabble::OnStabberExit(Stabber& stabber) {
  Stabbable::OnStabberExit(stabber);
  if (!IsStabbed()) Release();
}

void MiniBossStabble::Release() {
  _virtual.Kill();
  _virtual = {};
  GiveBack(_zorbinHead, _particle);
}

}  // namespace cast
