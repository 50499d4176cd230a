/*
 * Holds the ticket count as an observable property backed by a preference. Spending and buying
 * both go through SetCurrentTicketsCount, which keeps the two in step.
 */
#include "frame/services/tickets.h"

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "frame/services/analytics.h"

namespace frame {

// A negative stored count is shown as 0; the preference keeps its value until the next change.
TicketService::TicketService(Analytics& analytics)
    : _analytics(analytics), _currentTicketsCount(std::max(0, Prefs().GetInt(TICKET_KEY))) {}

void TicketService::SetCurrentTicketsCount(int count) {
  Prefs().SetInt(TICKET_KEY, count);
  _currentTicketsCount.Set(count);
}

bool TicketService::TryUseTicket(const std::function<void()>& onUse, std::string_view meta) {
  // Built before onUse runs, since meta is only a view and the callback could change the text
  // behind it.
  const std::string eventName = fmt::format("TicketUsage:{}", meta);
  if (CurrentTicketsCount() <= 0) {
    LogInfo("Ticket Ends");
    return false;
  }
  SetCurrentTicketsCount(CurrentTicketsCount() - 1);
  if (onUse) onUse();
  _analytics.DesignEvent(eventName);
  LogInfo("Used Ticket for : [{}]", eventName);
  return true;
}

// Zero and negative amounts are ignored, so a purchase cannot lower the count.
void TicketService::OnPurchaseTickets(int ticketCount) {
  if (ticketCount <= 0) return;
  SetCurrentTicketsCount(AddSaturated(CurrentTicketsCount(), ticketCount));
}

}  // namespace frame
