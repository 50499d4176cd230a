#pragma once

// What a blade stuck in a unit's head does. In an ordinary head it bleeds "StabbBlood" where it went in and, after a
// first breath, hurts the head every tenth of a second of game time until the last blade leaves or the head dies;
// the head takes those hits quietly. The boss's head only bleeds, for at most four real seconds after a blade enters.

#include "combat/stabbing/bleeding_stabbable.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween.h"

namespace cast {

class ZorbinHead;

class ZorbinStabble final : public BleedingStabbable {
 public:
  static constexpr float kDamage = 12.5f;

  void Describe(engine::Fields& fields) override;
  void OnStabberEnter(Stabber& stabber, const engine::Collision& collision,
                      const engine::ContactPoint& contact) override;

 protected:
  // The head's.
  engine::Ref<frame::IVFXFactory> BloodPool() const override;

 private:
  engine::Task<> Bleed(engine::Ref<Stabber> stabber, engine::Vec3 point);

  engine::Ref<ZorbinHead> _zorbinHead;
};

class MiniBossStabble final : public BleedingStabbable {
 public:
  // Real seconds the blood shows after the latest blade went in.
  static constexpr float kBleeding = 4;

  void Describe(engine::Fields& fields) override;
  void OnStabberEnter(Stabber& stabber, const engine::Collision& collision,
                      const engine::ContactPoint& contact) override;
  // Ends the pending timer and gives the blood back.
  void Release();

 protected:
  // The head's.
  engine::Ref<frame::IVFXFactory> BloodPool() const override;
  void StopBleeding() override { Release(); }

 private:
  engine::Ref<ZorbinHead> _zorbinHead;
  engine::Tween _virtual;
};

}  // namespace cast
