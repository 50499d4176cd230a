#pragma once

// A view: the UI component at the root of one copy of a view template, shown and hidden only by its controller.

#include "engine/scene/component.h"

namespace frame {

using engine::Ref;
using engine::SceneObject;

class UiView : public engine::Component {
 public:
  bool IsShow() const { return _isShow; }
  void Show();
  void Hide();
  // 0 puts the view last among its siblings, drawn over them. Without a parent it does nothing.
  virtual void SetOrder(int index);
  // Keeps the local pose, not the world placement.
  void SetParent(Ref<SceneObject> parent);
  void Destroy();

 protected:
  virtual void OnShow() {}
  virtual void OnHide() {}

 private:
  bool _isShow = false;
};

}  // namespace frame
