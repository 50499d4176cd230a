/*
 * Answers advert requests from one preset answer, turning each load, show and close into a signal
 * for whoever listens. Load and a refused Show put their signal off with a zero-delay task. An
 * accepted Show marks the card as showing, and then either its timer or CloseCard leads into
 * Finish, which emits the closing signals.
 */
#include "frame/adverts/ad_mediator.h"

#include "engine/tasks/task.h"

namespace frame {

void AdMediator::Initialize(std::function<void(bool, std::string)> listener) {
  After(
      *this, 0, [listener = std::move(listener)] { listener(true, {}); }, TimeBase::Real);
}

bool AdMediator::IsReady(AdKind) const { return _answer != AdAnswer::None && !_showing; }

void AdMediator::Load(AdKind kind) {
  After(
      *this, 0,
      [this, kind] {
        // The answer is read when the task runs, so a SetAnswer made just after Load still decides
        // the result.
        if (_answer == AdAnswer::None) {
          _failedToLoad.Emit(kind, 204);
        } else {
          _loaded.Emit(kind);
        }
      },
      TimeBase::Real);
}

void AdMediator::Show(AdKind kind) {
  if (_showing) return;
  if (_answer == AdAnswer::None || _answer == AdAnswer::Fail) {
    After(
        *this, 0, [this, kind] { _failedToShow.Emit(kind, "there is no advert to show"); }, TimeBase::Real);
    return;
  }
  _showing = true;
  _showingKind = kind;
  const float seconds = _answer == AdAnswer::Instant ? 0
                        : _answer == AdAnswer::Close ? kClosedEarlySeconds
                                                     : kCardSeconds;
  const bool paid = _answer != AdAnswer::Close;
  After(
      _card, seconds, [this, paid] { Finish(paid); }, TimeBase::Real);
}

void AdMediator::CloseCard() {
  if (_showing) Finish(false);
}

void AdMediator::Finish(bool paid) {
  // Ending the timer first keeps a card closed by hand from finishing a second time when its delay
  // runs out.
  _card.EndActivities();
  _showing = false;
  if (_showingKind == AdKind::Interstitial) {
    _interstitialClosed.Emit();
    return;
  }
  if (paid) _rewardedCompleted.Emit();
  _rewardedClosed.Emit();
}

}  // namespace frame
