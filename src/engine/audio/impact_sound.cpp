/*
 * Turns a collision's impulse into a knock on the object's AudioSource, with a random clip and a
 * slightly random pitch. The source is looked up once at creation, and each new knock cuts off the
 * one before.
 */
#include "engine/audio/impact_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/scene/world.h"

namespace engine {

REGISTER_TYPE(ImpactSound);

void ImpactSound::Describe(Fields& fields) {
  FIELD(_clips);
  FIELD(_quietest);
  FIELD(_loudest);
  FIELD(_gap);
  FIELD(_pitchSpread);
  fields.Check(_quietest >= 0 && _loudest > _quietest, "_loudest must lie above _quietest, which is not negative");
  fields.Check(_gap >= 0 && _pitchSpread >= 0 && _pitchSpread < 1, "_gap and _pitchSpread are small positive numbers");
  fields.Check(static_cast<bool>(Self().Get<AudioSource>()), "an ImpactSound needs an AudioSource on its object");
}

void ImpactSound::CreateStep() { _source = Self().Get<AudioSource>(); }

void ImpactSound::CollisionEnter(const Collision& collision) {
  const double now = Time().Now(TimeBase::Real);
  // Hits ignored here leave _lastKnock alone, so a stream of weak contacts cannot put off the next
  // knock.
  if (_clips.empty() || !_source || collision.Impulse < _quietest || now - _lastKnock < _gap) return;
  _lastKnock = now;
  // With the default limits an impulse of 21 gives (21 - 2) / (40 - 2) = 0.5.
  _source->SetVolume(InverseLerp(_quietest, _loudest, collision.Impulse));
  _source->SetPitch(1 + Random().Range(-_pitchSpread, _pitchSpread));
  _source->Play(_clips[static_cast<size_t>(Random().Range(0, static_cast<int>(_clips.size())))]);
}

}  // namespace engine
