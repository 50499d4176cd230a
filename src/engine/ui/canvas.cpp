/*
 * Scales a canvas to its screen and settles whether controls may answer. A canvas is listed with
 * Ui from EnableStep to DisableStep; IsInteractableHere, which buttons and sliders ask, checks the
 * groups on the way up to the root.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"

namespace engine {

REGISTER_TYPE(Canvas);
REGISTER_TYPE(CanvasGroup);
REGISTER_TYPE(Mask);

void Canvas::Describe(Fields& fields) {
  FIELD(_match);
  FIELD(_sortOrder);
  FIELD(_keepAcrossScenes);
  fields.Check(_match >= 0 && _match <= 1, "_match blends width (0) and height (1)");
}

void Canvas::EnableStep() { SystemOf<Ui>().Add(*this); }
void Canvas::DisableStep() { SystemOf<Ui>().Remove(*this); }

void Canvas::StartStep() {
  if (_keepAcrossScenes && !Self().Parent()) Self().KeepAcrossScenes();
}

float Canvas::ScaleFor(Vec2 screen) const {
  // Blended in log space, so that a screen twice as wide and half as tall keeps the scale of 1080p.
  const float byWidth = std::log(screen.x / kLayoutSize.x);
  const float byHeight = std::log(screen.y / kLayoutSize.y);
  // At a match of 0.5, a 3840x540 screen blends ln 2 and -ln 2 to 0, which is a scale of 1.
  return std::exp(LerpUnclamped(byWidth, byHeight, _match));
}

void CanvasGroup::Describe(Fields& fields) {
  FIELD(_alpha);
  FIELD(_interactable);
  FIELD(_blocksTouches);
  _alpha = Clamp01(_alpha);
}

void Mask::Describe(Fields& fields) { FIELD(_cornerRadius); }

bool IsInteractableHere(const SceneObject& object) {
  for (const SceneObject* at = &object; at; at = at->Parent().Get()) {
    const Ref<CanvasGroup> group = at->Get<CanvasGroup>();
    // A group that is inactive or disabled is passed over; one on the object itself counts as
    // well.
    if (group && group->IsActiveAndEnabled() && !group->IsInteractable()) return false;
  }
  return true;
}

}  // namespace engine
