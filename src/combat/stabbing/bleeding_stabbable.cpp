/*
 * Borrows a blood effect from a pool, parents it to the target so that it moves along, and hands
 * it back when the last blade leaves.
 */
#include "combat/stabbing/bleeding_stabbable.h"

#include "engine/particles/particle_system.h"
#include "frame/effects/vfx_factory.h"

namespace cast {

using namespace engine;

namespace {
constexpr std::string_view kBlood = "StabbBlood";
}

void BleedingStabbable::OnStabberExit(Stabber& stabber) {
  Stabbable::OnStabberExit(stabber);
  // Tested after the base call, which has just taken this blade off the list.
  if (!IsStabbed()) StopBleeding();
}

void BleedingStabbable::ShowBlood(Vec3 point) {
  const Ref<frame::IVFXFactory> factory = BloodPool();
  Ref<ParticleSystem> blood;
  if (!factory || !factory->TryGetParticle(kBlood, blood, *this)) return;
  blood->Self().SetPosition(point);
  blood->Self().SetParent(&Self());
  blood->Play();
  _particle = blood;
}

void BleedingStabbable::ReleaseParticle() {
  if (!_particle) return;
  const Ref<ParticleSystem> blood = std::exchange(_particle, {});
  blood->Stop();
  if (const Ref<frame::IVFXFactory> factory = BloodPool()) factory->Release(kBlood, blood);
}

}  // namespace cast
