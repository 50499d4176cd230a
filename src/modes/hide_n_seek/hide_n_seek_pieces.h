#pragma once

// The pieces a hide-and-seek level is built from, and the hero's trigger where they meet it: key cards to pick up,
// doors that take them and slide open, the end zone and the headphones that end the level, and a pusher that shoves
// loose bodies.
//
// Pick-ups, doors and ends carry a trigger collider on their own object; the hero's mover sets it off and the hero's
// HideNSeekKeyCardTrigger decides. A door keeps no opened state: touched again with enough cards, it takes another
// card and slides again. Walls are plain content (pieces/wall), sized by their vars.

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/physics/collision.h"
#include "engine/scene/component.h"

namespace engine {
class SoundClip;
}

namespace frame {
class IAudioService;
}

namespace modes::hide_n_seek {

using namespace engine;

class HideNSeekPlayerScope;
class IHideNSeekWinService;
class IKeyCardService;

class HideNSeekKeyCard final : public Component {
 public:
  void Describe(Fields& fields) override;

  Asset<SoundClip> PickUpSound;
  std::string Key;
};

// One sliding leaf of a door, and where it stands shut and open.
struct HideNSeekDoorPart {
  void Describe(Fields& fields);

  Ref<SceneObject> Door;
  Ref<SceneObject> StartPoint;
  Ref<SceneObject> EndPoint;
};

class HideNSeekKeyDoor final : public Component {
 public:
  static constexpr float kOpenSeconds = 1;

  void Describe(Fields& fields) override;
  // The leaves go to their start points.
  void StartStep() override;

  // With the cost of its key in hand, takes one card, plays its sound and slides every leaf to its end point;
  // otherwise nothing at all.
  void TryOpen(IKeyCardService& keyCardService, frame::IAudioService& audioService);

  const std::string& Key() const { return _key; }
  // How often it has slid open.
  int Openings() const { return _openings; }

 private:
  std::string _key;
  int _cost = 1;
  std::vector<HideNSeekDoorPart> _parts;
  Asset<SoundClip> _openClip;
  int _openings = 0;
};

// The level's end zone: reaching it wins.
class HideNSeekLevelEnd : public Component {
 public:
  virtual void FinishLevel(IHideNSeekWinService& winService);
};

// A pair of headphones that ends the level: the hero puts them on and turns to face the camera.
class HeadPhonesEndLevel : public Component {
 public:
  static constexpr float kTurnSeconds = 1;

  virtual void FinishLevel(IHideNSeekWinService& winService, HideNSeekPlayerScope& scope);
};

// Shoves each body that bumps into it once, along its own forward.
class ColliderPusher final : public Component, public ICollisionListener {
 public:
  void Describe(Fields& fields) override;
  void CollisionEnter(const Collision& collision) override;

 private:
  float _force = 0;
};

// On the hero, beside its mover: what the hero walks into. A key card is picked up and nothing else of that contact
// counts; otherwise a door is tried, the end zone and the headphones finish the level.
class HideNSeekKeyCardTrigger final : public Component, public ITriggerListener {
 public:
  static constexpr float kPickUpVolume = 1;

  void Init(IKeyCardService& keyCardService, frame::IAudioService& audioService,
            IHideNSeekWinService& hideNSeekWinService, HideNSeekPlayerScope& scope);
  void TriggerEnter(Collider& other) override;

 private:
  Ref<IKeyCardService> _keycardService;
  Ref<frame::IAudioService> _audioService;
  Ref<IHideNSeekWinService> _hideNSeekWinService;
  Ref<HideNSeekPlayerScope> _scope;
};

}  // namespace modes::hide_n_seek
