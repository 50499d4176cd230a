/*
 * Picks clips and plays them by two routes: a hit changes the clip and pitch of the character's
 * own source, while the other sounds are one-shots at the body's position. A missing source,
 * service or clip makes the call silent, but an empty hit list throws.
 */
#include "characters/character_sound_controller.h"

#include <stdexcept>

#include "characters/character.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/math/random.h"
#include "engine/scene/world.h"
#include "frame/audio/audio_service.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(CharacterSoundController);

namespace {

const Asset<SoundClip>& AnyOf(const std::vector<Asset<SoundClip>>& clips) {
  // Callers for which silence is acceptable test for an empty list first; the hit sound does not,
  // so it can throw here.
  if (clips.empty()) throw std::invalid_argument("a random pick from no clips");
  return clips[Random().Range(0, static_cast<int>(clips.size()))];
}

}  // namespace

void CharacterSoundController::Describe(Fields& fields) {
  REQUIRED_FIELD(_character);
  FIELD(_audioSource);
  FIELD(_onHit);
  FIELD(_onDisconnect);
  FIELD(_onBurnDiedVolume);
  FIELD(_onBurnDie);
  FIELD(_onBurnVolume);
  FIELD(_onBurnStart);
  FIELD(_stabbleHurt);
  FIELD(_metalCharHit);
}

void CharacterSoundController::PlayHit(PartMaterial material) {
  // Tested before a clip is picked, so a character without a source never reaches the throw for an
  // empty hit list.
  if (!_audioSource) return;
  _audioSource->SetClip(GetHitSound(material));
  _audioSource->SetPitch(Random().Range(0.8f, 1.2f));
  _audioSource->Play();
}

// The reference points into this controller's own fields, so it must not outlive the controller or
// a change to the hit list.
const Asset<SoundClip>& CharacterSoundController::GetHitSound(PartMaterial material) const {
  return material == PartMaterial::Metal ? _metalCharHit : AnyOf(_onHit);
}

void CharacterSoundController::PlayBurn() {
  if (!_onBurnDie.empty()) PlayAtBody(AnyOf(_onBurnDie), _onBurnVolume);
}

void CharacterSoundController::PlayStartBurn() {
  if (!_onBurnStart.empty()) PlayAtBody(AnyOf(_onBurnStart), _onBurnDiedVolume);
}

void CharacterSoundController::PlayHurt() {
  if (_stabbleHurt) PlayAtBody(_stabbleHurt, _onBurnVolume);
}

void CharacterSoundController::PlayOnDisconnect() {
  if (!_onDisconnect.empty()) PlayAtBody(AnyOf(_onDisconnect), 1);
}

void CharacterSoundController::PlayAtBody(const Asset<SoundClip>& clip, float volume) {
  if (const Ref<frame::IAudioService> audio = _character->AudioService()) {
    audio->PlayOneShot(clip, _character->Body().Position(), volume);
  }
}

}  // namespace cast
