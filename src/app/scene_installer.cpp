/*
 * Binds the camera and its target and registers them with the sound and effect factories; a
 * derived installer must call Describe from its own and AddPoolsAndCamera from its Install, or the
 * scope lacks them.
 */
#include "app/scene_installer.h"

#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "sandbox/camera/camera_controller.h"

namespace app {

using namespace engine;

void SceneInstaller::Describe(Fields& fields) {
  REQUIRED_FIELD(_camera);
  REQUIRED_FIELD(_cameraTarget);
}

void SceneInstaller::AddPoolsAndCamera(ScopeBuilder& builder) {
  builder.Add<frame::AudioFactory, frame::IAudioFactory>();
  builder.Add<frame::VFXFactory, frame::IVFXFactory>();
  builder.AddInstance(_camera);
  builder.AddInstance(_cameraTarget);
}

}  // namespace app
