/*
 * Keeps a signal's handlers as shared slots and runs them in order. Ending a slot only marks it
 * and frees its handler; a later sweep erases it. Sweeps wait until no emission is walking the
 * list, so indices hold while handlers subscribe, unsubscribe or fire again.
 */
#include "engine/reactive/signal.h"

namespace engine {

struct SignalCore::Slot final : Activity {
  Slot(Lifetime* owner, Handler handler) : Owner(dynamic_cast<Object*>(owner)), Call(std::move(handler)) {}

  void Invoke(const void* arguments) {
    if (Ended) return;
    ++Depth;
    try {
      Call(arguments);
    } catch (...) {
      // A throwing handler stops here, so the ones after it still run.
      ReportSlip(Owner.Get());
    }
    if (--Depth == 0 && Ended) Call = nullptr;
  }

  void End() override {
    Ended = true;
    if (Depth == 0) Call = nullptr;  // A handler that is still running needs its captures.
  }

  bool HasEnded() const override { return Ended; }

  Ref<Object> Owner;
  Handler Call;
  int Depth = 0;
  bool Ended = false;
};

struct SignalCore::State {
  void Sweep() {
    if (Emitting == 0) std::erase_if(Slots, [](const auto& slot) { return slot->Ended; });
  }

  std::vector<std::shared_ptr<Slot>> Slots;
  uint64_t Emissions = 0;
  int Emitting = 0;
};

std::shared_ptr<Activity> SignalCore::Connect(Lifetime* owner, Handler handler, const void* replay) {
  if (_disposed) return nullptr;
  if (!_state) _state = std::make_shared<State>();
  // Sweeping only when the vector is full reuses the room of ended slots before it grows.
  if (_state->Slots.size() == _state->Slots.capacity()) _state->Sweep();

  const auto slot = std::make_shared<Slot>(owner, std::move(handler));
  _state->Slots.push_back(slot);
  if (owner) owner->Own(slot);
  if (replay) slot->Invoke(replay);
  return slot;
}

void SignalCore::Emit(const void* arguments, bool latestOnly) const {
  const auto state = _state;  // A handler may destroy the signal.
  if (!state) return;
  const uint64_t emission = ++state->Emissions;
  ++state->Emitting;
  // The count is fixed beforehand, so newly added slots wait. With `latestOnly`, a nested event
  // raises Emissions from 5 to 6, and the loop for 5 stops.
  for (size_t i = 0, count = state->Slots.size(); i < count && (!latestOnly || state->Emissions == emission); ++i) {
    state->Slots[i]->Invoke(arguments);
  }
  --state->Emitting;
  state->Sweep();
}

void SignalCore::Dispose() {
  _disposed = true;
  // An emission still running holds its own reference to the state and skips the slots ended here.
  if (const auto state = std::move(_state)) {
    for (const auto& slot : state->Slots) slot->End();
  }
}

bool SignalCore::HasSubscribers() const {
  return _state &&
         std::any_of(_state->Slots.begin(), _state->Slots.end(), [](const auto& slot) { return !slot->Ended; });
}

}  // namespace engine
