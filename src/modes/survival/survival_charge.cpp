/*
 * Keeps a bar on screen over a world object. AttackToTransform stores the object and shows the
 * bar, SetPercent sets its fill, and PostLateTick projects the object's position through the
 * camera and turns the screen point into an offset for the bar's box. Showing the view hides the
 * bar again but leaves the stored target in place.
 */
#include "modes/survival/survival_charge.h"

#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_box.h"

namespace modes::survival {

REGISTER_TYPE(SurvivalAttackChargeView);

void SurvivalAttackChargeView::Describe(Fields& fields) {
  REQUIRED_FIELD(BarTransform);
  REQUIRED_FIELD(ProgressBar);
}

void SurvivalAttackChargeController::OnShow() {
  if (View) View->BarTransform->SetActive(false);
}

void SurvivalAttackChargeController::AttackToTransform(SceneObject& target, Vec3 offset) {
  _target = &target;
  _offset = offset;
  if (View) View->BarTransform->SetActive(true);
}

void SurvivalAttackChargeController::SetPercent(float percent) {
  if (View) View->ProgressBar->SetFillAmount(percent);
}

void SurvivalAttackChargeController::PostLateTick() {
  if (!_target || !View) return;
  _camera.SetViewportSize(SystemOf<Input>().ScreenSize());
  const std::optional<Vec2> screen = _camera.WorldToScreen(_target->Position() + _offset);
  if (!screen) return;
  const SceneObject& holder = View->Self();
  const Ref<RectBox> box = View->BarTransform->Get<RectBox>();
  const Rect placed = PlacedRect(holder);
  const Vec2 anchorPoint = placed.Min + placed.Size() * box->AnchorMin();
  // The offset counts from the anchor point in the holder's own units, so the screen gap is
  // divided by the holder's scale: a gap of 90 at scale 1.5 gives 60. The floor of 1e-4 keeps a
  // zero scale from dividing by zero.
  box->SetOffset((*screen - anchorPoint) / std::max(PlacedScale(holder), 1e-4f));
  box->Replace();
}

}  // namespace modes::survival
