/*
 * Switches a view's scene object on and off, places it among its siblings and moves or destroys
 * it.
 */
#include "frame/windows/ui_view.h"

namespace frame {

void UiView::Show() {
  Self().SetActive(true);
  _isShow = true;
  OnShow();
}

void UiView::Hide() {
  Self().SetActive(false);
  _isShow = false;
  OnHide();
}

void UiView::SetOrder(int index) {
  const Ref<SceneObject> parent = Self().Parent();
  if (!parent) return;
  // With 5 children, index 0 gives sibling 4 and index 1 gives sibling 3.
  Self().SetSiblingIndex(static_cast<int>(parent->Children().size()) - 1 - index);
}

void UiView::SetParent(Ref<SceneObject> parent) { Self().SetParent(parent, engine::Keep::LocalPose); }

void UiView::Destroy() { Self().Destroy(); }

}  // namespace frame
