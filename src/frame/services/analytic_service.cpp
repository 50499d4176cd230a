/*
 * Hands each event's text to the adapters registered so far; before Start or AddAdapter an event
 * reaches nobody.
 */
#include "frame/services/analytic_service.h"

namespace frame {

void AnalyticService::Start() { AddAdapter(std::make_unique<DebugAnalyticAdapter>()); }

void AnalyticService::SendEvent(std::string_view text) {
  for (const std::unique_ptr<IAnalyticAdapter>& adapter : _adapters) adapter->Send(text);
}

}  // namespace frame
