#pragma once

// A socket and the piece that fits it. A piece that enters the socket's trigger clicks into place and stays there,
// held fast, until a drag takes it out. The socket remembers the first piece it took and takes no other until it
// is told to (AddSocketable, RemoveSocketable), even after that piece was taken out.

#include "engine/content/asset.h"
#include "engine/physics/collision.h"
#include "engine/scene/component.h"

namespace engine {
class FixedJoint;
class Rigidbody;
class SoundClip;
}  // namespace engine

namespace frame {
class IAudioService;
}

namespace world {
class AbstractDraggable;
}

namespace sandbox {

using namespace engine;

class Soketable;

class Socket : public Component, public ITriggerListener {
 public:
  void Describe(Fields& fields) override;
  void TriggerEnter(Collider& other) override;

  void AddSocketable(Ref<Soketable> socketable) { _currentSocketable = socketable; }
  void RemoveSocketable() { _currentSocketable = {}; }
  Ref<Soketable> CurrentSocketable() const { return _currentSocketable; }

 protected:
  virtual void AttachGrabbable(Soketable& socketable);

 private:
  Ref<Soketable> _currentSocketable;
};

class Soketable final : public Component {
 public:
  void Describe(Fields& fields) override;
  // A piece takes its sounds from the scene as it is made.
  void Inject(Scope& scope) override;

  // Keeps the audio service and lets a drag take the piece out.
  void Init(Ref<frame::IAudioService> audioService);
  // Held in the slot by the socket's body; none holds it to the world.
  void OnAttach(Ref<Rigidbody> holder);
  void Detach();
  bool IsSnapped() const { return _snapped; }

 private:
  Asset<SoundClip> _attachSound;
  Asset<SoundClip> _detachSound;
  Ref<world::AbstractDraggable> _abstractDraggable;
  Ref<Rigidbody> _rigidbody;
  Ref<FixedJoint> _hold;
  Ref<frame::IAudioService> _audioService;
  bool _snapped = false;
  bool _hasInterpolait = false;
  bool _initialised = false;
};

}  // namespace sandbox
