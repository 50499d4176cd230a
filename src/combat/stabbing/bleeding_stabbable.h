#pragma once

// A target that bleeds while a blade is stuck in it: the pooled "StabbBlood" plays where the blade went in and rides
// on this object until the last blade leaves or the object is switched off, when it goes back to the pool it came
// from.

#include "combat/stabbing/stabbable.h"

namespace engine {
class ParticleSystem;
}

namespace frame {
class IVFXFactory;
}

namespace cast {

class BleedingStabbable : public Stabbable {
 public:
  // Game seconds between the hurts of a blade left in.
  static constexpr float kTick = 0.1f;

  void DisableStep() override { StopBleeding(); }
  void OnStabberExit(Stabber& stabber) override;
  // Stops the blood and hands it back to the pool.
  void ReleaseParticle();

 protected:
  // The pool the blood comes from and goes back to; none once its owner is gone.
  virtual engine::Ref<frame::IVFXFactory> BloodPool() const = 0;
  // What ends the bleeding once the last blade has left or the object is switched off.
  virtual void StopBleeding() { ReleaseParticle(); }
  // Plays the blood at `point`; nothing shows without a pool, or when it is dry.
  void ShowBlood(engine::Vec3 point);
  bool IsBleeding() const { return static_cast<bool>(_particle); }

 private:
  engine::Ref<engine::ParticleSystem> _particle;
};

}  // namespace cast
