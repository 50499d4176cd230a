/*
 * Each enable hands this object to the audio system, replacing whichever one it followed before.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/content/fields.h"
#include "engine/scene/world.h"

namespace engine {

REGISTER_TYPE(AudioListener);

void AudioListener::EnableStep() { SystemOf<AudioSystem>().FollowWithListener(&Self()); }

}  // namespace engine
