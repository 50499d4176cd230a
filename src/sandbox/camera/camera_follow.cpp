/*
 * A click gives the camera back to its free target, and the controllable state then hides the
 * button.
 */
#include "sandbox/camera/camera_follow.h"

#include "engine/content/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "sandbox/camera/camera_controller.h"

namespace sandbox {

REGISTER_TYPE(CameraFollowView);

void CameraFollowView::Describe(engine::Fields& fields) { REQUIRED_FIELD(Button); }

void CameraFollowController::Start() {
  View->Button->Clicked().Subscribe(_disposable, [this] { _cameraController.SetDefaultTarget(); });
  _cameraController.IsControllable().Subscribe(_disposable, [this](bool controllable) {
    // The subscription lasts until Dispose, so a change may find the view or its button gone.
    if (View && View->Button) View->Button->Self().SetActive(!controllable);
  });
}

}  // namespace sandbox
