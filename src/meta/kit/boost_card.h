#pragma once

// One card of an upgrade screen: a stat's icon and name, its level as a row of checks (one per level, so their number
// is the highest level), and the ways to raise it, a free button or a rewarded advert with, when the card has one, a
// ticket beside it. At the highest level both ways give way to the maxed badge. The card only shows; the screen's
// service decides which way is offered and what a level is worth.
//
//   card.SetFillAmount(level);
//   card.SwitchToFree();     // the panel's first upgrade costs nothing
//   card.SwitchToReward();   // the ones after it an advert or a ticket

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Button;
class Graphic;
class Icon;
class Text;
}  // namespace engine

namespace sandbox {
class ButtonWidget;
}

namespace meta {

using namespace engine;

class BoostCard final : public Component {
 public:
  static constexpr Color kLit{1, 1, 1, 1};
  static constexpr Color kUnlit{0.5f, 0.5f, 0.5f, 1};

  void Describe(Fields& fields) override;

  // At or past the last check.
  bool IsMax() const { return _fillAmount >= static_cast<int>(_checks.size()); }
  int FillAmount() const { return _fillAmount; }
  int Checks() const { return static_cast<int>(_checks.size()); }
  // Lights the checks below `fillAmount` and greys the rest; at the highest level the buttons give way to the badge.
  void SetFillAmount(int fillAmount);
  // The advert, and the ticket when the card has one, in place of the free button; nothing once maxed.
  void SwitchToReward();
  // The free button in place of the advert and the ticket; nothing once maxed.
  void SwitchToFree();
  // For a stat of fewer levels than the card has checks: the checks past `levels` are hidden and no longer count.
  void KeepChecks(int levels);

  Ref<engine::Button> FreeButton;
  Ref<engine::Button> RewardButton;
  // A card may go without one.
  Ref<sandbox::ButtonWidget> Ticket;
  Ref<SceneObject> MaxedImage;
  Ref<engine::Icon> Icon;
  Ref<engine::Text> Name;

 private:
  void ShowTicket(bool shown);

  std::vector<Ref<Graphic>> _checks;
  int _fillAmount = 0;
};

}  // namespace meta
