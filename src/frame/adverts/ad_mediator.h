#pragma once

// Our own stand-in for an advert network: it fills requests with a plain card of ours, or is told to answer
// otherwise. Nothing goes over the network.

#include <string>

#include "engine/core/object.h"
#include "engine/reactive/signal.h"

namespace frame {

using namespace engine;

enum class AdKind { Interstitial, Rewarded };

// How the stand-in answers every request from now on.
enum class AdAnswer {
  // Shows the card for kCardSeconds, then closes; a rewarded card pays first.
  Card,
  // The same, but closes on the next frame.
  Instant,
  // Has nothing to show: never ready, and a load fails.
  None,
  // Ready, but fails when asked to show.
  Fail,
  // Shows the card, and the player closes it early: a rewarded one does not pay.
  Close,
};

// One for the run, in the project's scope. Every answer comes on a later frame, as from a real network.
class AdMediator final : public Object {
 public:
  static constexpr float kCardSeconds = 2;
  static constexpr float kClosedEarlySeconds = 0.5f;

  AdAnswer Answer() const { return _answer; }
  void SetAnswer(AdAnswer answer) { _answer = answer; }

  // Tells `listener` whether it started, on the next frame.
  void Initialize(std::function<void(bool success, std::string error)> listener);
  bool IsReady(AdKind kind) const;
  void Load(AdKind kind);
  void Show(AdKind kind);
  // The card on screen, if any: what the drawing layer shows over the game.
  bool IsShowing() const { return _showing; }
  AdKind ShowingKind() const { return _showingKind; }
  // Closes the card at once, as the player's close button does.
  void CloseCard();

  const Signal<AdKind>& Loaded() const { return _loaded; }
  const Signal<AdKind, int>& FailedToLoad() const { return _failedToLoad; }
  const Signal<AdKind, std::string>& FailedToShow() const { return _failedToShow; }
  const Signal<>& InterstitialClosed() const { return _interstitialClosed; }
  const Signal<>& RewardedCompleted() const { return _rewardedCompleted; }
  const Signal<>& RewardedClosed() const { return _rewardedClosed; }

 private:
  void Finish(bool paid);

  AdAnswer _answer = AdAnswer::Instant;
  bool _showing = false;
  AdKind _showingKind = AdKind::Interstitial;
  Lifetime _card;
  Signal<AdKind> _loaded;
  Signal<AdKind, int> _failedToLoad;
  Signal<AdKind, std::string> _failedToShow;
  Signal<> _interstitialClosed;
  Signal<> _rewardedCompleted;
  Signal<> _rewardedClosed;
};

}  // namespace frame
