#pragma once

#include <functional>
#include <string>

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"

namespace frame {

using namespace engine;

// The soft currency, kept in the player's preferences.
class Analytics;

class ITicketService : public Interface {
 public:
  // The count now, then each change.
  virtual const Property<int>& TicketCountChanged() const = 0;
  // Spends one on `onUse`, which sees the count already lowered; false, with nothing spent, when none are left.
  virtual bool TryUseTicket(const std::function<void()>& onUse, std::string_view meta) = 0;
  virtual void OnPurchaseTickets(int ticketCount) = 0;
};

class TicketService final : public Service, public ITicketService {
 public:
  static constexpr std::string_view TICKET_KEY = "TICKET_KEY";

  explicit TicketService(Analytics& analytics);

  void Dispose() override { _currentTicketsCount.Dispose(); }
  const Property<int>& TicketCountChanged() const override { return _currentTicketsCount; }
  bool TryUseTicket(const std::function<void()>& onUse, std::string_view meta) override;
  void OnPurchaseTickets(int ticketCount) override;

  int CurrentTicketsCount() const { return _currentTicketsCount.Value(); }
  // Stored first, then told.
  void SetCurrentTicketsCount(int count);

 private:
  Analytics& _analytics;
  Property<int> _currentTicketsCount;
};

}  // namespace frame
