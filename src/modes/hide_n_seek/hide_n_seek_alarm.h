#pragma once

// The two small services a hide-and-seek level's pieces share: the alarm, through which a security camera that sees
// the hero sends every seeker after it, and the hero's pocket of key cards, which doors take from.
//
//   alarmService.Alarm().Subscribe(*this, [this](Vec3 where) { Answer(where); });
//   alarmService.WakeUp(hero.Position());   // at once, then nothing more for a second of game time

#include <map>
#include <string>

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"
#include "engine/tasks/task.h"

namespace modes::hide_n_seek {

using namespace engine;

class IAlarmService : public Interface {
 public:
  // Raises the alarm at that point, unless one was raised less than a second ago: such a call is dropped, not queued.
  virtual void WakeUp(Vec3 position) = 0;
  // Where the alarm was raised, told to every listener at once.
  virtual const Signal<Vec3>& Alarm() const = 0;
};

class AlarmService final : public Service, public IAlarmService {
 public:
  static constexpr float kCoolDown = 1;

  void WakeUp(Vec3 position) override;
  const Signal<Vec3>& Alarm() const override { return _alarm; }
  // A cool-down in progress ends with the scope, and the flag stays set.
  void Dispose() override;

  bool CoolingDown() const { return _coolDown; }

 private:
  Task<> CoolDown();

  Lifetime _cancellation;
  bool _coolDown = false;
  Signal<Vec3> _alarm;
};

class IKeyCardService : public Interface {
 public:
  // Takes one card of the key when at least `cost` are held: a door needs its cost in cards but takes one. False,
  // taking nothing, otherwise.
  virtual bool TakeKeyCard(const std::string& key, int cost) = 0;
  virtual void PutKey(const std::string& key) = 0;
};

// The cards the hero holds, by key; empty for every level, since a reload makes the scene anew.
class KeyCardService final : public Object, public IKeyCardService {
 public:
  bool TakeKeyCard(const std::string& key, int cost) override;
  void PutKey(const std::string& key) override { ++_keys[key]; }

  int Count(const std::string& key) const;
  // Every card held, of all keys.
  int Total() const;

 private:
  std::map<std::string, int> _keys;
};

}  // namespace modes::hide_n_seek
