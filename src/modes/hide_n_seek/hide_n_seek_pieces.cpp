/*
 * Carries out what happens when the hero touches a piece of the level. The hero's trigger receives
 * each contact and hands the piece the services it was given in Init: cards go into the key card
 * service, doors draw on it, and both kinds of ending go through the win service. An opening door
 * also has the navigation mesh rebuilt, so the seekers' paths follow the hero's progress. The
 * pusher stands apart and answers physical collisions instead.
 */
#include "modes/hide_n_seek/hide_n_seek_pieces.h"

#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tween.h"
#include "frame/audio/audio_service.h"
#include "modes/hide_n_seek/hide_n_seek_alarm.h"
#include "modes/hide_n_seek/hide_n_seek_hero.h"
#include "modes/hide_n_seek/hide_n_seek_level.h"
#include "modes/hide_n_seek/hide_n_seek_services.h"

namespace modes::hide_n_seek {

REGISTER_TYPE(HideNSeekKeyCard);
REGISTER_TYPE(HideNSeekKeyDoor);
REGISTER_TYPE(HideNSeekLevelEnd);
REGISTER_TYPE(HeadPhonesEndLevel);
REGISTER_TYPE(ColliderPusher);
REGISTER_TYPE(HideNSeekKeyCardTrigger);

namespace {
constexpr float kOpenVolume = 1;
// The headphones win turns the hero to face the camera.
const Vec3 kFacingCamera{0, 180, 0};
}  // namespace

void HideNSeekKeyCard::Describe(Fields& fields) {
  FIELD(PickUpSound);
  REQUIRED_FIELD(Key);
  fields.Check(!Key.empty(), "a key card names its key");
}

void HideNSeekDoorPart::Describe(Fields& fields) {
  REQUIRED_FIELD(Door);
  REQUIRED_FIELD(StartPoint);
  REQUIRED_FIELD(EndPoint);
}

void HideNSeekKeyDoor::Describe(Fields& fields) {
  REQUIRED_FIELD(_key);
  FIELD(_cost);
  REQUIRED_FIELD(_parts);
  FIELD(_openClip);
  fields.Check(!_key.empty(), "a door names its key");
  fields.Check(_cost >= 1, "a door costs at least one card");
}

void HideNSeekKeyDoor::StartStep() {
  // Markers give world positions, so a leaf may be left anywhere in the template and still starts
  // shut.
  for (const HideNSeekDoorPart& part : _parts) part.Door->SetPosition(part.StartPoint->Position());
}

void HideNSeekKeyDoor::TryOpen(IKeyCardService& keyCardService, frame::IAudioService& audioService) {
  // The call both tests and takes, so it comes first: when it refuses, the count, the sound and
  // the leaves stay untouched.
  if (!keyCardService.TakeKeyCard(_key, _cost)) return;
  ++_openings;
  if (_openClip) audioService.PlayOneShot(_openClip, Self().Position(), kOpenVolume);
  // The loop must go by reference, because the first leaf is recognised by its address; a copy
  // would never match and the mesh would not be rebuilt.
  for (const HideNSeekDoorPart& part : _parts) {
    // Each leaf takes the same time whatever its distance, so the end of the first one's slide can
    // stand for all, and a door with two leaves rebuilds the mesh once.
    Tween slide = MoveTo(*part.Door, part.EndPoint->Position(), kOpenSeconds);
    // Once the leaves are out of the way, the seekers may walk through.
    if (&part == &_parts.front()) {
      slide.OnComplete([level = Self().GetInParents<HideNSeekLevel>()] {
        if (level) SystemOf<NavMesh>().Build(LevelNavigation(level->Self()));
      });
    }
  }
}

void HideNSeekLevelEnd::FinishLevel(IHideNSeekWinService& winService) { winService.Win(); }

void HeadPhonesEndLevel::FinishLevel(IHideNSeekWinService& winService, HideNSeekPlayerScope& scope) {
  winService.Win();
  // A hero shot dead in the same frame wins nothing and puts nothing on.
  if (!winService.IsWin()) return;
  scope.DjHeadphones().SetActive(true);
  // Turns the body model alone; the hero's root keeps its rotation.
  RotateTo(scope.BodyModel(), Euler(kFacingCamera), kTurnSeconds);
  Self().SetActive(false);
}

void ColliderPusher::Describe(Fields& fields) { FIELD(_force); }

void ColliderPusher::CollisionEnter(const Collision& collision) {
  // A collider with no rigidbody, such as plain ground, leaves this null and is not pushed.
  const Ref<Rigidbody> body = collision.Other ? collision.Other->AttachedRigidbody() : nullptr;
  // The direction is the pusher's own forward, whichever side was hit: a force of 10 with forward
  // (0, 0, 1) gives (0, 0, 10). The default force of 0 moves nothing.
  if (body) body->AddForce(_force * Self().Forward(), ForceMode::Force);
}

void HideNSeekKeyCardTrigger::Init(IKeyCardService& keyCardService, frame::IAudioService& audioService,
                                   IHideNSeekWinService& hideNSeekWinService, HideNSeekPlayerScope& scope) {
  // All four are set together, so TriggerEnter needs to test only _scope.
  _keycardService = &keyCardService;
  _audioService = &audioService;
  _hideNSeekWinService = &hideNSeekWinService;
  _scope = &scope;
}

void HideNSeekKeyCardTrigger::TriggerEnter(Collider& other) {
  // Before its start the hero has nothing to hand the pieces.
  if (!_scope) return;
  SceneObject& object = other.Self();
  if (const Ref<HideNSeekKeyCard> card = object.Get<HideNSeekKeyCard>()) {
    _keycardService->PutKey(card->Key);
    if (card->PickUpSound) _audioService->PlayOneShot(card->PickUpSound, object.Position(), kPickUpVolume);
    // Destroyed last, as the key, the sound and the position are read from the card and its object
    // above.
    object.Destroy();
    return;
  }
  // These tests do not exclude one another: an object that is both a door and an end zone is tried
  // as a door and then finishes the level, whether or not the door opened.
  if (const Ref<HideNSeekKeyDoor> door = object.Get<HideNSeekKeyDoor>())
    door->TryOpen(*_keycardService, *_audioService);
  if (const Ref<HideNSeekLevelEnd> end = object.Get<HideNSeekLevelEnd>()) end->FinishLevel(*_hideNSeekWinService);
  if (const Ref<HeadPhonesEndLevel> headphones = object.Get<HeadPhonesEndLevel>()) {
    headphones->FinishLevel(*_hideNSeekWinService, *_scope);
  }
}

}  // namespace modes::hide_n_seek
