#pragma once

// The small typed state machine that drives every hero the player steers in a mode. States are kept by a type: their
// own, or the type of a standard state that they stand in for, so a variant's state is reached by code that asks for
// the standard one. After each change of state the next two updates are swallowed, so a new state's timers start on
// the third frame.
//
//   machine.AddState(std::make_unique<IdleState>());
//   machine.AddStateAs<MoveState>(std::make_unique<HeavyMoveState>());
//   machine.ChangeState<IdleState>();
//   machine.Update(deltaTime);  // once a frame, from the hero's scope

#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

#include "engine/container/scope.h"

namespace meta::fighting {

// One state. A mode's own base adds its input and damage operations; the machine knows only these four.
class IState : public engine::Object {
 public:
  virtual void Update(float deltaTime) = 0;
  // Once, right after the state is added and injected.
  virtual void Init() {}
  virtual void OnEnter() {}
  virtual void OnExit() {}
};

// "States not contain" and the type's full name.
void LogMissingState(const std::type_info& type);
void LogDuplicateState(std::type_index key);

template <class T>
class StateMachine {
  static_assert(std::is_base_of_v<IState, T>, "a mode's states derive from IState");

 public:
  static constexpr int kSkippedUpdates = 2;

  // States are injected from `resolver`, which outlives the machine (it is the hero's own scope).
  explicit StateMachine(engine::Scope& resolver) : _resolver(resolver) {}
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  // Null before the first change of state.
  T* CurrentState() const { return _currentState; }
  // Kept under the state's own type; see AddStateAs.
  void AddState(std::unique_ptr<T> state) {
    const std::type_index key = typeid(*state);
    Add(key, std::move(state));
  }
  // Kept under `TAs`, the standard state that this one replaces.
  template <class TAs>
  void AddStateAs(std::unique_ptr<T> state) {
    static_assert(std::is_base_of_v<T, TAs>, "a state stands in for another of the same mode");
    Add(typeid(TAs), std::move(state));
  }
  template <class TState>
  bool HasState() const {
    return _states.contains(typeid(TState));
  }

  // Exits the current state (also when it is the one asked for) and enters the one kept under TState. Gives that
  // state as a TState, or null when it is not one, as when its OnEnter has already moved on. A type that was never
  // added is logged and changes nothing.
  template <class TState>
  TState* ChangeState() {
    static_assert(std::is_base_of_v<T, TState>, "a machine changes only to its own mode's states");
    const auto found = _states.find(typeid(TState));
    if (found == _states.end()) {
      LogMissingState(typeid(TState));
      return nullptr;
    }
    if (_currentState) _currentState->OnExit();
    // Current before it is entered, so that its OnEnter may itself change state.
    _currentState = found->second.get();
    _currentState->OnEnter();
    _skipFrames = kSkippedUpdates;
    return dynamic_cast<TState*>(_currentState);
  }

  // Once a frame. Before the first change of state there is nothing to update.
  void Update(float deltaTime) {
    if (_skipFrames > 0) {
      --_skipFrames;
      return;
    }
    if (_currentState) _currentState->Update(deltaTime);
  }

 private:
  void Add(std::type_index key, std::unique_ptr<T> state) {
    state->Inject(_resolver);
    T& added = *state;
    // A second state under one key is a slip of the owner's; the first stays.
    const bool fresh = _states.emplace(key, std::move(state)).second;
    if (!fresh) {
      LogDuplicateState(key);
      return;
    }
    added.Init();
  }
  engine::Scope& _resolver;
  std::map<std::type_index, std::unique_ptr<T>> _states;
  T* _currentState = nullptr;
  int _skipFrames = 0;
};

}  // namespace meta::fighting
