/*
 * Walks the object tree under each canvas to place, draw, pick and list its elements. LayOut
 * writes the rectangles into the boxes, parents before children, and the other walks read them
 * back, so they go by the last layout and need one to have run. Sorted gives the canvases in
 * drawing order. Draw follows it, while Pick takes both canvases and children backwards, so that
 * what was drawn last is hit first.
 */
#include "engine/ui/ui.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layouts.h"
#include "engine/ui/rect_box.h"

namespace engine {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  // Rectangles that do not meet give a size of 0 and not a negative one: 0..10 and 20..30 give
  // 20..20.
  return {glm::max(a.Min, b.Min), glm::max(glm::max(a.Min, b.Min), glm::min(a.Max, b.Max))};
}

bool IsEmpty(const Rect& rect) { return rect.Size().x <= 0 || rect.Size().y <= 0; }

Rect ScreenRect() { return {{0, 0}, SystemOf<Input>().ScreenSize()}; }

void Arrange(SceneObject& object, const Rect& parent, float parentScale) {
  // An inactive branch keeps its old rectangles. An active object without a box hands its parent's
  // rectangle and scale on to its children.
  if (!object.IsActive()) return;
  Rect rect = parent;
  float scale = parentScale;
  if (const Ref<RectBox> box = object.Get<RectBox>()) {
    box->Place(parent, parentScale);
    for (const Ref<ILayoutGroup>& layout : object.GetAll<ILayoutGroup>()) {
      if (layout.As<Component>()->IsEnabled()) layout->Arrange(*box);
    }
    // Read only after the layouts have run, since one may have placed this box again, and the
    // children need the final rectangle.
    rect = box->Placed();
    scale = box->Scale();
  }
  for (SceneObject* child : object.Children()) Arrange(*child, rect, scale);
}

template <class Visit>
void EachGraphic(const SceneObject& object, Visit&& visit) {
  for (const auto& component : object.Components()) {
    if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->IsEnabled()) visit(*graphic);
  }
}

void DrawObject(const SceneObject& object, Painter& painter) {
  if (!object.IsActive()) return;
  const Ref<CanvasGroup> group = object.Get<CanvasGroup>();
  const bool fades = group && group->IsEnabled();
  // Leaves before anything is pushed; from here on each push needs its pop, in reverse order.
  if (fades && group->Alpha() <= 0) return;
  if (fades) painter.PushAlpha(group->Alpha());
  const Rect rect = PlacedRect(object);
  const float scale = PlacedScale(object);
  EachGraphic(object, [&](Graphic& graphic) { Guarded(&graphic, [&] { graphic.Draw(painter, rect, scale); }); });
  const Ref<Mask> mask = object.Get<Mask>();
  const bool clips = mask && mask->IsEnabled();
  // The clip starts after the object's own graphics, so its own mask cuts only its children. The
  // radius goes from canvas units to pixels.
  if (clips) painter.PushClip(rect, mask->CornerRadius() * scale);
  for (const SceneObject* child : object.Children()) DrawObject(*child, painter);
  if (clips) painter.PopClip();
  if (fades) painter.PopAlpha();
}

Ref<SceneObject> PickIn(const SceneObject& object, Vec2 point) {
  if (!object.IsActive()) return {};
  const Ref<CanvasGroup> group = object.Get<CanvasGroup>();
  if (group && group->IsEnabled() && !group->BlocksTouches()) return {};
  const Ref<Mask> mask = object.Get<Mask>();
  // An enabled mask shuts out the object and everything below it at points beyond its rectangle.
  // Without one, a child that sticks out of its parent can still be hit there.
  if (mask && mask->IsEnabled() && !PlacedRect(object).Contains(point)) return {};
  const auto children = object.Children();
  for (size_t i = children.size(); i-- > 0;) {
    if (Ref<SceneObject> hit = PickIn(*children[i], point)) return hit;
  }
  bool hit = false;
  // One graphic that takes touches is enough to make the whole rectangle count.
  EachGraphic(object, [&](Graphic& graphic) { hit = hit || graphic.TakesTouches(); });
  if (hit && PlacedRect(object).Contains(point)) return const_cast<SceneObject*>(&object);
  return {};
}

void Collect(const SceneObject& object, const Rect& visible, std::vector<UiElement>& into) {
  if (!object.IsActive()) return;
  const Rect rect = PlacedRect(object);
  const Rect shown = Intersect(rect, visible);
  bool drawn = false;
  std::string text;
  EachGraphic(object, [&](Graphic& graphic) {
    drawn = true;
    if (text.empty()) text = graphic.ShownText();
  });
  if (drawn && !IsEmpty(shown)) into.push_back({object.Name(), shown.Centre().x, shown.Centre().y, std::move(text)});
  const Ref<Mask> mask = object.Get<Mask>();
  // Only a mask narrows where children may show. Under a mask of 0..100, a child at 80..140 is
  // listed at 90, the centre of what is left of it.
  const Rect inner = mask && mask->IsEnabled() ? shown : visible;
  for (const SceneObject* child : object.Children()) Collect(*child, inner, into);
}

}  // namespace

Ui::Ui() {
  SystemOf<Input>().SetPicker([this](Vec2 point) { return Pick(point); });
  OnPhase(Phase::Presentation).Subscribe(*this, [this] { LayOut(); });
}

void Ui::Add(Canvas& canvas) {
  // A canvas held twice would be drawn twice.
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.emplace_back(&canvas);
}

void Ui::Remove(Canvas& canvas) {
  // Also clears out references whose canvas has gone.
  std::erase_if(_canvases, [&](const Ref<Canvas>& held) { return !held || held == &canvas; });
}

std::vector<Canvas*> Ui::Sorted() const {
  std::vector<Canvas*> sorted;
  for (const Ref<Canvas>& canvas : _canvases) {
    if (Canvas* live = canvas.Get(); live && live->IsActiveAndEnabled()) sorted.push_back(live);
  }
  // Serial numbers break ties, so that the order never hangs on addresses.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Canvas* a, const Canvas* b) {
    return a->SortOrder() != b->SortOrder() ? a->SortOrder() < b->SortOrder() : a->Self().Serial() < b->Self().Serial();
  });
  return sorted;
}

void Ui::LayOut() {
  const Rect screen = ScreenRect();
  for (Canvas* canvas : Sorted()) {
    SceneObject& root = canvas->Self();
    // The canvas's own box always covers the screen.
    Ref<RectBox> box = root.Get<RectBox>();
    if (!box) box = root.Add<RectBox>();
    // Anchors at the corners with no added size or offset stretch the box over its parent. They
    // are written at every layout, so other values set here do not last.
    box->SetAnchors({0, 0}, {1, 1});
    box->SetSize({0, 0});
    box->SetOffset({0, 0});
    Arrange(root, screen, canvas->ScaleFor(screen.Size()));
  }
}

void Ui::Draw(Painter& painter) {
  for (Canvas* canvas : Sorted()) DrawObject(canvas->Self(), painter);
}

Ref<SceneObject> Ui::Pick(Vec2 point) const {
  const std::vector<Canvas*> sorted = Sorted();
  for (auto canvas = sorted.rbegin(); canvas != sorted.rend(); ++canvas) {
    if (Ref<SceneObject> hit = PickIn((*canvas)->Self(), point)) return hit;
  }
  return {};
}

std::vector<UiElement> Ui::VisibleElements() const {
  std::vector<UiElement> elements;
  for (const Canvas* canvas : Sorted()) Collect(canvas->Self(), ScreenRect(), elements);
  return elements;
}

}  // namespace engine
