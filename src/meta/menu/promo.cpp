/*
 * Plays looping picture films on promotion tiles and opens a tile's link when it is clicked. The
 * controller makes a tile for each record at start, in two rows, and hands each its film, which it
 * hands over again whenever the window is shown. A tile steps its frames on a repeating timer of
 * its own and reports a click to analytics and its listeners.
 */
#include "meta/menu/promo.h"

#include "engine/content/fields.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"
#include "engine/ui/button.h"
#include "frame/services/analytics.h"
#include "frame/windows/window_messages.h"
#include "meta/menu/url_button.h"
#include "sandbox/inventory/widgets.h"

namespace meta {

REGISTER_TYPE(FlipBookClip);
REGISTER_TYPE(PromoElement);
REGISTER_TYPE(PromoView);

void FlipBookClip::Describe(Fields& fields) {
  REQUIRED_FIELD(Frames);
  FIELD(FramesPerSecond);
  // Init shows the first frame straight away, and the timer takes the frame number modulo the
  // count, so an empty list would break both.
  fields.Check(!Frames.empty(), "a flip-book needs at least one frame");
  // The rate is a divisor in Init: 4 frames per second gives a step every 0.25 seconds.
  fields.Check(FramesPerSecond > 0 && FramesPerSecond <= 30, "FramesPerSecond is within 0..30");
}

void PromData::Describe(Fields& fields) {
  FIELD(Url);
  FIELD(GameName);
  FIELD(VideoClip);
}

void PromoElement::Describe(Fields& fields) {
  REQUIRED_FIELD(Image);
  REQUIRED_FIELD(Button);
}

void PromoElement::StartStep() {
  Button->Clicked().Subscribe(*this, [this] { OnClick(); });
}

void PromoElement::Init(std::string url, const Asset<FlipBookClip>& videoClip, std::string promGameName,
                        bool initAsButton) {
  if (!Self().IsActive() || !videoClip) return;
  _url = std::move(url);
  _promGameName = std::move(promGameName);
  _initAsButton = initAsButton;
  _clip = videoClip;
  // Ends the timer of an earlier call first; otherwise two would advance the same counter and the
  // film would run too fast.
  _video.EndActivities();
  _frame = 0;
  Image->SetTemplate(_clip->Frames.front());
  // Real time, so the film plays on while the game is paused or slowed.
  Every(
      _video, 1 / _clip->FramesPerSecond,
      [this] {
        // Wraps to the start: with three frames the numbers run 0, 1, 2, 0.
        _frame = (_frame + 1) % static_cast<int>(_clip->Frames.size());
        Image->SetTemplate(_clip->Frames[static_cast<size_t>(_frame)]);
      },
      TimeBase::Real);
}

void PromoElement::Inject(Scope& scope) { _analytics = scope.Find<frame::Analytics>(); }

void PromoElement::OnClick() {
  if (_analytics) _analytics->DesignEvent("PromoVideo:" + _promGameName);
  _clicked.Emit();
  if (!_initAsButton) OpenWebLink(_url);
}

void PromoView::Describe(Fields& fields) {
  REQUIRED_FIELD(PromoPrefab);
  FIELD(PromDat);
  REQUIRED_FIELD(Holder1);
  REQUIRED_FIELD(Holder2);
  FIELD(MaxCountInOneRow);
  REQUIRED_FIELD(Close);
  fields.Check(MaxCountInOneRow > 0, "MaxCountInOneRow must be positive");
}

void PromoController::Start() {
  for (size_t i = 0; i < View->PromDat.size(); ++i) {
    // With a limit of 4, records 0 to 3 go to the first holder and all later ones to the second,
    // however many they are.
    const Ref<SceneObject> row = static_cast<int>(i) < View->MaxCountInOneRow ? View->Holder1 : View->Holder2;
    _promoElements.push_back(CreatePromoVideo(i, row));
  }
  View->Close->Clicked().Subscribe(_lifetime, [this] { OnClose(); });
}

Ref<PromoElement> PromoController::CreatePromoVideo(size_t index, Ref<SceneObject> parent) {
  const PromData& data = View->PromDat[index];
  const Ref<PromoElement> tile = View->PromoPrefab.Instantiate<PromoElement>({.Parent = parent});
  if (_scope) _scope->InjectTree(tile->Self());
  tile->Init(data.Url, data.VideoClip, data.GameName, false);
  return tile;
}

// Init ignores an inactive tile, so one that was inactive at start gets its film here. A tile
// already playing starts over from frame 0. Tiles and records pair up by index, so both lists must
// keep their order.
void PromoController::OnShow() {
  for (size_t i = 0; i < _promoElements.size(); ++i) {
    const PromData& data = View->PromDat[i];
    if (_promoElements[i]) _promoElements[i]->Init(data.Url, data.VideoClip, data.GameName, false);
  }
}

// Back to whatever lay below, so that the stack of windows does not grow by a menu at every visit.
void PromoController::OnClose() { frame::BackWindow(); }

}  // namespace meta
