#pragma once

// The tuning of a blade and of what it goes into. A blade or target without its own asset uses these defaults.

#include "engine/content/asset.h"
#include "engine/math/curve.h"

namespace cast {

class StabberSettings final : public engine::DataAsset {
 public:
  void Describe(engine::Fields& fields) override;

  // The least of -(blade direction . contact normal) that sticks: 1 is head-on.
  float AngleThreshold = 0.5f;
  // Taken off every sliding damper of the blade's stabs, 0..1.
  float Sharpness = 0.3f;
  // How far the entering end (or, passing through, the other end) may lie outside before the stab ends.
  float UnstabThreshold = 0.01f;
  // Seconds after the stab during which it cannot be pulled out.
  float UnstabDelay = 0.25f;
  int AllowedStabs = 5;
  // How far the entry point may lie off the blade's line before the stab ends.
  float PerpendicularThreshold = 0.2f;
};

class StabbableSettings final : public engine::DataAsset {
 public:
  StabbableSettings();
  // An empty damper curve reads as flat 1.
  void Describe(engine::Fields& fields) override;

  float LockVelocitySquared() const { return LockVelocity * LockVelocity; }
  float UnlockForceSquared() const { return UnlockForce * UnlockForce; }

  // The blade may pass right through; depth is then measured between entry and exit.
  bool CanBeImpaled = false;
  // The least relative contact speed that sticks, m/s.
  float RequiredVelocity = 1;
  // Sliding damper (Ns/m) until the shell is breached, and inside.
  float OuterShellDamper = 5000;
  float OuterShellThickness = 0.025f;
  float Damper = 1000;
  // Scales the inner damper over the stabbed fraction (0..1).
  bool UseDamperCurve = true;
  engine::Curve InnerDamperCurve;
  // The joint's travel, in place of the blade's length.
  bool LimitStabDepth = false;
  float StabDepthLimit = 0;
  // A blade slower than LockVelocity locks in place, until pulled harder than UnlockForce (N) for LockTime seconds.
  bool CanLock = true;
  float LockVelocity = 0.1f;
  float LockTime = 0.25f;
  float UnlockForce = 300;
  // A full stab is told at FullStabDepth, and again after backing out to FullStabResetDepth when ManyFullStabs.
  bool ManyFullStabs = true;
  float FullStabDepth = 0.15f;
  float FullStabResetDepth = 0.05f;
};

}  // namespace cast
