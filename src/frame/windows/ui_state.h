#pragma once

// The states that a window controller pushes onto windows, and that windows turn into one state per UI controller.

#include <cstdint>
#include <string>

#include "engine/core/object.h"

namespace engine {
class SceneObject;
}

namespace frame {

using engine::Interface;
using engine::Ref;
using engine::SceneObject;

// Which canvas a window message is for: the scene's own, or the one kept across scenes.
enum class UiScope : uint8_t { Local, Project };

struct UiWindowState {
  bool IsActive = false;
  bool InFocus = false;

  static const UiWindowState IsActiveAndFocus;
  static const UiWindowState IsActiveNotFocus;
  static const UiWindowState NotActiveNotFocus;
};

inline constexpr UiWindowState UiWindowState::IsActiveAndFocus{true, true};
inline constexpr UiWindowState UiWindowState::IsActiveNotFocus{true, false};
inline constexpr UiWindowState UiWindowState::NotActiveNotFocus{false, false};

struct UiControllerState {
  bool IsActive = false;
  bool InFocus = false;
  // Among the visible views of a window: 0 is drawn on top.
  int Order = 0;
};

class IWindow : public Interface {
 public:
  virtual std::string Name() const = 0;
  virtual void SetState(const UiWindowState& state) = 0;
  // Returns every controller to the state it had before the last one was pushed.
  virtual void Back() = 0;
};

class IUiController : public Interface {
 public:
  virtual bool IsActive() const = 0;
  virtual bool InFocus() const = 0;
  virtual void SetState(const UiControllerState& state) = 0;
  virtual void ProcessStateOrder() = 0;
  virtual void ProcessState() = 0;
  virtual void Back() = 0;
};

// A window that opens over the current one, which stays visible without focus underneath.
class IPopUp : public Interface {};
// A window (a heads-up display) that stays visible without focus when a full window opens over it.
class INoneHidden : public Interface {};

}  // namespace frame
