/*
 * Clicks a loose piece into a socket and holds it there with a joint until a drag begins.
 * TriggerEnter finds the piece, AttachGrabbable places it and OnAttach fixes it; the drag
 * subscription made in Init leads to Detach. Init must have run for a drag to release the piece.
 */
#include "sandbox/objects/socket.h"

#include "engine/audio/sound_clip.h"
#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "frame/audio/audio_service.h"
#include "world/drag/abstract_draggable.h"

namespace sandbox {

REGISTER_TYPE(Socket);
REGISTER_TYPE(Soketable);

void Socket::Describe(Fields&) {}

void Socket::TriggerEnter(Collider& other) {
  if (_currentSocketable) return;
  Ref<Soketable> socketable = other.Self().Get<Soketable>();
  if (!socketable) {
    // The collider may sit on a child of the piece, so the object that carries its rigidbody is
    // tried next.
    if (const Ref<Rigidbody> body = other.AttachedRigidbody()) socketable = body->Self().Get<Soketable>();
  }
  if (!socketable) return;
  _currentSocketable = socketable;
  AttachGrabbable(*socketable);
}

void Socket::AttachGrabbable(Soketable& socketable) {
  // Placed before OnAttach, because a fixed joint keeps the relative pose the bodies have when it
  // is made.
  socketable.Self().SetPositionAndRotation(Self().Position(), Self().Rotation());
  socketable.OnAttach(Self().GetInParents<Rigidbody>());
}

void Soketable::Describe(Fields& fields) {
  FIELD(_attachSound);
  FIELD(_detachSound);
  REQUIRED_FIELD(_abstractDraggable);
  REQUIRED_FIELD(_rigidbody);
}

void Soketable::Inject(Scope& scope) { Init(scope.Find<frame::IAudioService>()); }

void Soketable::Init(Ref<frame::IAudioService> audioService) {
  _audioService = audioService;
  // A repeated Init still takes the new audio service but does not subscribe to the drag a second
  // time.
  if (_initialised || !_abstractDraggable) return;
  _initialised = true;
  _abstractDraggable->OnBegin().Subscribe(*this, [this] {
    if (_snapped) Detach();
  });
}

void Soketable::OnAttach(Ref<Rigidbody> holder) {
  _snapped = true;
  if (_audioService && _attachSound) _audioService->PlayOneShot(_attachSound, Self().Position(), 1);
  // Held fast to the socket's body rather than parented still under it, which would fight the body as it moves.
  _rigidbody->SetVelocity({});
  _rigidbody->SetAngularVelocity({});
  _hold = _rigidbody->Self().Add<FixedJoint>();
  _hold->SetConnectedBody(holder);
  // Remembered so that Detach restores it: a piece that interpolated does so again, and one that
  // did not stays without.
  _hasInterpolait = _rigidbody->Interpolates();
  if (_hasInterpolait) _rigidbody->SetInterpolate(false);
}

void Soketable::Detach() {
  if (_hasInterpolait) _rigidbody->SetInterpolate(true);
  _snapped = false;
  if (_hold) {
    // Switched off before it is removed, so the joint has let go by the time the removal is asked
    // for.
    _hold->SetEnabled(false);
    _hold->Self().Remove(*_hold);
  }
  _hold = {};
  if (_audioService && _detachSound) _audioService->PlayOneShot(_detachSound, Self().Position(), 1);
}

}  // namespace sandbox
