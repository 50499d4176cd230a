#pragma once

// A character's voice: a hit sound on its own source by the struck part's material, and through the audio service
// the death, burning, hurt and sever sounds at the animated body.

#include <vector>

#include "characters/character_types.h"
#include "engine/content/asset.h"
#include "engine/scene/component.h"

namespace engine {
class AudioSource;
class SoundClip;
}  // namespace engine

namespace cast {

class Character;

class CharacterSoundController : public engine::Component {
 public:
  void Describe(engine::Fields& fields) override;

  // On the character's own source, at a pitch of 0.8 to 1.2.
  virtual void PlayHit(PartMaterial material);
  virtual void PlayBurn();
  virtual void PlayHurt();
  virtual void PlayStartBurn();
  void PlayOnDisconnect();
  // Metal gives the metal clip; anything else one of the hit clips. An empty list is an error.
  const engine::Asset<engine::SoundClip>& GetHitSound(PartMaterial material) const;

 private:
  void PlayAtBody(const engine::Asset<engine::SoundClip>& clip, float volume);

  engine::Ref<Character> _character;
  engine::Ref<engine::AudioSource> _audioSource;
  std::vector<engine::Asset<engine::SoundClip>> _onHit;
  std::vector<engine::Asset<engine::SoundClip>> _onDisconnect;
  float _onBurnDiedVolume = 1;
  std::vector<engine::Asset<engine::SoundClip>> _onBurnDie;
  float _onBurnVolume = 1;
  std::vector<engine::Asset<engine::SoundClip>> _onBurnStart;
  engine::Asset<engine::SoundClip> _stabbleHurt;
  engine::Asset<engine::SoundClip> _metalCharHit;
};

}  // namespace cast
