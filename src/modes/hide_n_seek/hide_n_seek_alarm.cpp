/*
 * Passes an alarm on to its listeners at most once per cool-down, and counts the hero's cards by
 * key.
 */
#include "modes/hide_n_seek/hide_n_seek_alarm.h"

namespace modes::hide_n_seek {

void AlarmService::WakeUp(Vec3 position) {
  if (_coolDown) return;
  // Set before Emit, so a listener that calls WakeUp in its answer is turned away.
  _coolDown = true;
  _alarm.Emit(position);
  _cancellation.Run(CoolDown());
}

Task<> AlarmService::CoolDown() {
  co_await Delay(kCoolDown);
  _coolDown = false;
}

void AlarmService::Dispose() {
  _cancellation.EndActivities();
  _alarm.Dispose();
}

bool KeyCardService::TakeKeyCard(const std::string& key, int cost) {
  const auto found = _keys.find(key);
  if (found == _keys.end() || found->second < cost) return false;
  // With three cards held and a cost of two, two remain.
  --found->second;
  return true;
}

int KeyCardService::Count(const std::string& key) const {
  const auto found = _keys.find(key);
  return found == _keys.end() ? 0 : found->second;
}

int KeyCardService::Total() const {
  int total = 0;
  for (const auto& [key, count] : _keys) total += count;
  return total;
}

}  // namespace modes::hide_n_seek
