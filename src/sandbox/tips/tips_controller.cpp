/*
 * Shows a hint by switching on its pointers and moving each to the screen position its mover
 * gives. TipData owns the movers and passes their positions to TipsController, which turns pixels
 * into offsets in the overlay's canvas units. Ticking does nothing until the hint is attached. A
 * mover without a position ends the whole hint and empties the list being walked, so both loops
 * test the attached flag on every turn.
 */
#include "sandbox/tips/tips_controller.h"

#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_box.h"
#include "engine/ui/text.h"

namespace sandbox {

REGISTER_TYPE(TipsView);

namespace {

// The widest a hint's text grows, in canvas units, before it shrinks to fit.
constexpr float kMaxTextWidth = 640;

}  // namespace

void TipsView::Describe(Fields& fields) {
  REQUIRED_FIELD(LeftHand);
  REQUIRED_FIELD(RightHand);
  REQUIRED_FIELD(RotateArrow);
  REQUIRED_FIELD(DoubleClickHand);
  REQUIRED_FIELD(Panel);
  REQUIRED_FIELD(TextField);
}

// The text's pointer is the panel, so moving it carries the whole pill. A value outside the listed
// cases throws.
Ref<SceneObject> TipsController::Pointer(MoveDataType type) const {
  switch (type) {
    case MoveDataType::LeftHand:
      return View->LeftHand;
    case MoveDataType::RightHand:
      return View->RightHand;
    case MoveDataType::Arrow:
      return View->RotateArrow;
    case MoveDataType::DoubleHand:
      return View->DoubleClickHand;
    case MoveDataType::Text:
      return View->Panel;
  }
  throw std::invalid_argument("no such pointer");
}

void TipsController::DisableTips() {
  // Text is not in this list because emptying the text below hides the panel.
  for (const MoveDataType type :
       {MoveDataType::LeftHand, MoveDataType::RightHand, MoveDataType::Arrow, MoveDataType::DoubleHand}) {
    Pointer(type)->SetActive(false);
  }
  SetText("");
  View->Panel->Get<RectBox>()->SetOffset({});
}

void TipsController::Enable(MoveDataType type) { Pointer(type)->SetActive(true); }

void TipsController::SetText(const std::string& text) {
  engine::Text& field = *View->TextField;
  field.SetValue(text);
  View->Panel->SetActive(!text.empty());
  if (text.empty()) return;
  // The pill's row fits itself round the text, so the text is only as wide as it reads.
  const Ref<RectBox> box = field.Self().Get<RectBox>();
  // A preferred width of 300 is kept and one of 900 becomes 640; the height stays as it was.
  box->SetSize({std::min(field.PreferredSize(kMaxTextWidth).x, kMaxTextWidth), box->Size().y});
  box->Replace();
}

const std::string& TipsController::Text() const { return View->TextField->Value(); }

bool TipsController::IsShown(MoveDataType type) const { return Pointer(type)->IsActiveSelf(); }

Vec2 TipsController::ScreenSize() const { return SystemOf<Input>().ScreenSize(); }

// A pointer's offset is in canvas units from its anchor point in the overlay; the overlay's scale turns it into pixels.
namespace {

// An anchor of {0.5, 0} on an overlay 800 pixels wide that starts at x = 0 gives x = 400.
Vec2 AnchorPoint(const SceneObject& overlay, const RectBox& box) {
  const Rect placed = PlacedRect(overlay);
  return placed.Min + placed.Size() * box.AnchorMin();
}

}  // namespace

Vec3 TipsController::PointerPosition(MoveDataType type) const {
  const SceneObject& overlay = View->Self();
  const RectBox& box = *Pointer(type)->Get<RectBox>();
  const Vec2 at = AnchorPoint(overlay, box) + box.Offset() * PlacedScale(overlay);
  return {at.x, at.y, 0};
}

// Reverses PointerPosition: at scale 2, a point 200 pixels right of the anchor becomes an offset
// of 100. The z is dropped.
void TipsController::SetPointerPosition(MoveDataType type, Vec3 position) {
  const SceneObject& overlay = View->Self();
  // The floor keeps the division below finite when the overlay is scaled down to zero.
  const float scale = std::max(PlacedScale(overlay), 1e-4f);
  const Ref<RectBox> box = Pointer(type)->Get<RectBox>();
  box->SetOffset((Vec2(position) - AnchorPoint(overlay, *box)) / scale);
  box->Replace();
}

TipData& TipData::AddMove(std::unique_ptr<ITipTarget> target) {
  _targets.push_back(std::move(target));
  return *this;
}

TipData& TipData::SetText(std::string text) {
  _text = std::move(text);
  return *this;
}

void TipData::AttachToController(TipsController& controller) {
  _controller = &controller;
  _isAttached = true;
  // Clears first, so that pointers left on by an earlier hint do not stay beside this one's.
  controller.DisableTips();
  controller.SetText(_text);
  for (size_t i = 0; i < _targets.size() && _isAttached; ++i) {
    ITipTarget& target = *_targets[i];
    controller.Enable(target.Type());
    Place(target, target.InitialPosition(), true);
  }
}

void TipData::DetachFromController() {
  if (!_isAttached) return;
  if (_controller) _controller->DisableTips();
  _controller = nullptr;
  _isAttached = false;
  _targets.clear();
}

void TipData::Tick() {
  for (size_t i = 0; i < _targets.size() && _isAttached; ++i) {
    ITipTarget& target = *_targets[i];
    Place(target, target.GetPosition(_controller->PointerPosition(target.Type())), false);
  }
}

bool TipData::Place(ITipTarget& target, const std::optional<MoveData>& move, bool initial) {
  TipsController& controller = *_controller;
  const MoveDataType type = target.Type();
  if (!move) {
    // Detaching destroys the movers, `target` among them, and clears _controller, which is why the
    // type and the controller were taken beforehand.
    DetachFromController();
    controller.SetPointerPosition(type, {});
    return false;
  }
  const Vec2 screen = controller.ScreenSize();
  Vec3 to = move->Position;
  to.x = std::clamp(to.x, 0.0f, screen.x);
  to.y = std::clamp(to.y, 0.0f, screen.y);
  // The first placement jumps straight to its goal. Later ones may glide: at speed 300, a frame of
  // 0.02 s moves the pointer 6 pixels at most.
  if (!initial && move->Smooth) {
    to = MoveTowards(controller.PointerPosition(type), to, move->Speed * engine::Time().Delta());
  }
  controller.SetPointerPosition(type, to);
  return true;
}

}  // namespace sandbox
