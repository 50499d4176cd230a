/*
 * Turns a blade's entry into blood and, for the ordinary head, repeated damage. ZorbinStabble ties
 * both to one task that ends with the stabbing, while MiniBossStabble ties its blood to a timer
 * restarted by each blade. Both draw the effect from their head's pool, so without a head neither
 * shows any.
 */
#include "units/ground/zorbin_stabble.h"

#include "combat/stabbing/stabber.h"
#include "engine/content/fields.h"
#include "engine/scene/world.h"
#include "frame/effects/vfx_factory.h"
#include "units/ground/zorbin_head.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(ZorbinStabble);
REGISTER_TYPE(MiniBossStabble);

namespace {
Ref<frame::IVFXFactory> PoolOf(const Ref<ZorbinHead>& head) { return head ? head->VfxFactory() : nullptr; }
}  // namespace

void ZorbinStabble::Describe(Fields& fields) {
  Stabbable::Describe(fields);
  REQUIRED_FIELD(_zorbinHead);
}

void ZorbinStabble::OnStabberEnter(Stabber& stabber, const Collision& collision, const ContactPoint& contact) {
  // One loop serves every blade; the one that started it is the sender of every hit.
  const bool first = !IsStabbed();
  Stabbable::OnStabberEnter(stabber, collision, contact);
  if (first) Run(Bleed(&stabber, contact.Point));
}

// The guard comes first so that every way out gives the blood back. Two ticks pass before the
// first hit: with a tick of 0.1, a blade pulled out after 0.35 seconds has dealt two hits, 25
// points.
Task<> ZorbinStabble::Bleed(Ref<Stabber> stabber, Vec3 point) {
  const Finally done([this] { ReleaseParticle(); });
  if (!_zorbinHead) co_return;
  ReleaseParticle();
  ShowBlood(point);
  co_await Delay(kTick);
  const auto going = [this] { return IsStabbed() && _zorbinHead && !_zorbinHead->Health().IsDead(); };
  while (going()) {
    co_await Delay(kTick);
    // The last blade may have left, or the head died, during the wait.
    if (!going()) break;
    // Built anew for each hit, because receivers may scale Amount and the change must not carry
    // over.
    world::DamageArgs args(kDamage, stabber.Get(), Self().Position(), world::HitType::Melee, {},
                           Random().InsideUnitSphere(), world::DamageType::Default, this);
    _zorbinHead->GetDamage(args);
  }
}

Ref<frame::IVFXFactory> ZorbinStabble::BloodPool() const { return PoolOf(_zorbinHead); }

void MiniBossStabble::Describe(Fields& fields) {
  Stabbable::Describe(fields);
  REQUIRED_FIELD(_zorbinHead);
}

void MiniBossStabble::OnStabberEnter(Stabber& stabber, const Collision& collision, const ContactPoint& contact) {
  Stabbable::OnStabberEnter(stabber, collision, contact);
  // The old timer must go before new blood shows, or it would end that blood early. Blades at 0
  // and 3 seconds therefore bleed until 7.
  Release();
  if (!_zorbinHead) return;
  ShowBlood(contact.Point);
  if (!IsBleeding()) return;
  _virtual =
      Tween::Make(*this, kBleeding, {}, [](float) {}).SetTimeBase(TimeBase::Real).OnKill([this] { ReleaseParticle(); });
}

void MiniBossStabble::Release() {
  _virtual.Kill();
  _virtual = {};
  ReleaseParticle();
}

Ref<frame::IVFXFactory> MiniBossStabble::BloodPool() const { return PoolOf(_zorbinHead); }

}  // namespace cast
