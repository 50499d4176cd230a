#pragma once

// Binds one button to an action paid with one ticket: a click spends a ticket and, only when one was spent, runs the
// action. Screens that lay their buttons out as they go also show, hide and centre the button through it.
//
//   _spin = std::make_unique<ActionTicketPresenter>(*View->Spin, _tickets, [this] { Spin(); }, "Roulette:Spin");

#include <functional>
#include <string>

#include "engine/container/scope.h"
#include "engine/math/math.h"

namespace sandbox {
class ButtonWidget;
}
namespace frame {
class ITicketService;
}

namespace meta {

using namespace engine;

class ActionTicketPresenter {
 public:
  // `meta` is handed to the ticket service unchanged, which records the use under it.
  ActionTicketPresenter(sandbox::ButtonWidget& view, frame::ITicketService& ticketService, std::function<void()> action,
                        std::string meta);
  ~ActionTicketPresenter() { Dispose(); }

  // While `condition` is false a click spends nothing and runs nothing.
  void SetCondition(std::function<bool()> condition) { _condition = std::move(condition); }
  void Show();
  void Hide();
  void SetState(bool state) { state ? Show() : Hide(); }
  // Centres the button across, keeping its height.
  void MoveToCenter();
  // Back to where the button was when the presenter was made.
  void ReturnFromCenter();
  void Dispose() { _disposable.EndActivities(); }

 private:
  Ref<sandbox::ButtonWidget> _view;
  frame::ITicketService& _ticketService;
  std::function<void()> _action;
  std::string _meta;
  std::function<bool()> _condition;
  Lifetime _disposable;
  Vec2 _initPos;
};

}  // namespace meta
