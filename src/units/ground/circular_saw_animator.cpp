/*
 * Turns an attack request into an animator trigger and a timed flag; while the flag is up
 * FrameStep spins the blades, and further requests are ignored.
 */
#include "units/ground/circular_saw_animator.h"

#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"
#include "frame/prefs/hashes.h"

namespace cast {

REGISTER_TYPE(CircularSawAnimator);

namespace {
// The unit is degrees: at 360 a frame of 0.02 s turns a blade by 7.2 degrees, which makes one full
// turn a second.
constexpr float kTurnsPerSecond = 360;
}  // namespace

void CircularSawAnimator::Describe(Fields& fields) {
  FIELD(_animator);
  REQUIRED_FIELD(_rotate);
}

void CircularSawAnimator::Idle(bool status) {
  if (_animator) _animator->SetBool(frame::AHash::Idle, status);
}

void CircularSawAnimator::Attack() {
  if (_isAttack) return;
  _isAttack = true;
  Run(Swing());
}

Task<> CircularSawAnimator::Swing() {
  if (_animator) _animator->SetTrigger(frame::AHash::Attack);
  co_await Delay(kAttackSeconds);
  _isAttack = false;
}

void CircularSawAnimator::FrameStep() {
  if (!_isAttack) return;
  const Quat turn = AngleAxis(kTurnsPerSecond * Time().Delta(), kForward);
  for (const Ref<SceneObject>& blade : _rotate) {
    // The turn is multiplied on the right, so each blade spins about its own forward axis however
    // it is mounted.
    if (blade) blade->SetLocalRotation(blade->LocalRotation() * turn);
  }
}

}  // namespace cast
