#pragma once

// A fan-out of analytics events to adapters, of which the game has only the one that drops them. The game's own
// events go to Analytics; this stays for adapters a store build may add.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/container/scope.h"

namespace frame {

class IAnalyticAdapter {
 public:
  virtual ~IAnalyticAdapter() = default;
  virtual void Send(std::string_view text) = 0;
};

// Drops every event.
class DebugAnalyticAdapter final : public IAnalyticAdapter {
 public:
  void Send(std::string_view) override {}
};

class IAnalyticService : public engine::Interface {
 public:
  virtual void SendEvent(std::string_view text) = 0;
};

class AnalyticService final : public engine::Service, public IAnalyticService {
 public:
  // Adds the dropping adapter.
  void Start() override;
  // To every adapter, in the order they were added.
  void SendEvent(std::string_view text) override;
  void AddAdapter(std::unique_ptr<IAnalyticAdapter> adapter) { _adapters.push_back(std::move(adapter)); }
  size_t AdapterCount() const { return _adapters.size(); }

 private:
  std::vector<std::unique_ptr<IAnalyticAdapter>> _adapters;
};

}  // namespace frame
