// A button that grants tickets, for journeys that need some, and a label that shows the count.

#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frame/services/tickets.h"
#include "frame/utils/reactive_utils.h"

namespace app {
namespace {

using namespace engine;

class TicketButton final : public Component {
 public:
  void Describe(Fields& fields) override {
    REQUIRED_FIELD(_button);
    FIELD(_count);
    FIELD(_tickets);
    fields.Check(_tickets > 0, "_tickets must be positive");
  }
  void Inject(Scope& scope) override { scope.Fill(_ticketService); }

  void StartStep() override {
    _button->Clicked().Subscribe(*this, [this] { _ticketService->OnPurchaseTickets(_tickets); });
    if (_count) frame::ReactiveUtils::SubscribeToText(*this, _ticketService->TicketCountChanged(), *_count);
  }

 private:
  Ref<Button> _button;
  Ref<Text> _count;
  int _tickets = 1;
  Ref<frame::ITicketService> _ticketService;
};
REGISTER_TYPE(TicketButton);

}  // namespace
}  // namespace app
