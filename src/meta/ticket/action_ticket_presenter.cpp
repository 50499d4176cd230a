/*
 * Ties a button's click to an action paid with a ticket and moves the button between its own place
 * and the centre.
 */
#include "meta/ticket/action_ticket_presenter.h"

#include "engine/ui/button.h"
#include "engine/ui/rect_box.h"
#include "frame/services/tickets.h"
#include "sandbox/inventory/widgets.h"

namespace meta {

ActionTicketPresenter::ActionTicketPresenter(sandbox::ButtonWidget& view, frame::ITicketService& ticketService,
                                             std::function<void()> action, std::string meta)
    : _view(&view), _ticketService(ticketService), _action(std::move(action)), _meta(std::move(meta)) {
  // The condition is evaluated at each click, before the ticket service is called; with none set,
  // every click goes through.
  _view->Button->Clicked().Subscribe(_disposable, [this] {
    if (!_condition || _condition()) _ticketService.TryUseTicket(_action, _meta);
  });
  // Taken once, so the presenter must be made before anything moves the button. From (150, -60)
  // MoveToCenter gives (0, -60), and ReturnFromCenter restores both values.
  if (const Ref<RectBox> box = _view->Self().Get<RectBox>()) _initPos = box->Offset();
}

void ActionTicketPresenter::Show() { _view->Self().SetActive(true); }

void ActionTicketPresenter::Hide() { _view->Self().SetActive(false); }

void ActionTicketPresenter::MoveToCenter() {
  if (const Ref<RectBox> box = _view->Self().Get<RectBox>()) box->SetOffset({0, box->Offset().y});
}

void ActionTicketPresenter::ReturnFromCenter() {
  if (const Ref<RectBox> box = _view->Self().Get<RectBox>()) box->SetOffset(_initPos);
}

}  // namespace meta
