#pragma once

// The on-screen stick and buttons, and the keys that stand in for them, read by name: SystemOf<VirtualControls>().
// A hero's input polls it once a frame (Axis("Horizontal"), Held("Jump")); the on-screen controls of engine/ui feed
// it while fingers work them, and a key table from content lets a keyboard play the same names with two thumbs.
//
// Nothing is stored between frames: every read asks the controls and keys as they stand, so a button switched off a
// moment ago already feeds nothing.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/platform/key.h"

namespace engine {

class Fields;

// What one on-screen control feeds at this moment.
struct ControlFeed {
  // A stick: the two axes it moves (empty for a button) and where it holds them, within the unit circle.
  std::string_view Horizontal;
  std::string_view Vertical;
  Vec2 Deflection;
  // A button: the name it holds down (empty for a stick), whether a finger holds it, and whether it is switched on.
  // A button switched off feeds nothing, and mutes the keys of its name as well, so a locked button stays locked
  // under a keyboard.
  std::string_view Button;
  bool Held = false;
  bool Enabled = true;
};

// An on-screen control; it joins VirtualControls while it is enabled.
class IVirtualControl : public Interface {
 public:
  virtual ControlFeed Feed() const = 0;
};

// Keys that push a stick: each list pushes it one way, two directions together push it diagonally.
struct KeyStick {
  std::string Horizontal = "Horizontal";
  std::string Vertical = "Vertical";
  std::vector<Key> Left;
  std::vector<Key> Right;
  std::vector<Key> Up;
  std::vector<Key> Down;

  void Describe(Fields& fields);
};

// The key table every mode shares (content/data/input/keys.json): keys name themselves as KeyNamed reads them.
class KeyBindings final : public DataAsset {
 public:
  void Describe(Fields& fields);

  std::vector<KeyStick> Sticks;
  // A virtual button's name, and the keys that hold it down.
  std::map<std::string, std::vector<Key>, std::less<>> Buttons;
};

class VirtualControls final : public Object {
 public:
  // -1 to 1: the sum of every stick and key that moves it, each stick no further than its rim; 0 when nothing does.
  float Axis(std::string_view name) const;
  // Held by a finger on an enabled button of that name, or by one of its keys while no on-screen button of that name
  // is switched off.
  bool Held(std::string_view name) const;

  // Keys are read from Input as they are held, except while a text field has the keyboard. Without a table, keys
  // feed nothing.
  void SetKeys(Asset<KeyBindings> keys) { _keys = std::move(keys); }
  const KeyBindings* Keys() const { return _keys.get(); }

  // Called by the controls as they are enabled and disabled; a control that is gone drops out by itself.
  void Add(IVirtualControl& control);
  void Remove(IVirtualControl& control);
  // The controls that feed now, in the order they joined.
  std::vector<Ref<IVirtualControl>> Controls() const;

 private:
  // The stick of two axes as the keys hold it, within the unit circle.
  Vec2 KeyDeflection(const KeyStick& stick) const;
  bool KeysHold(std::string_view button) const;
  bool KeysLive() const;

  std::vector<Ref<IVirtualControl>> _controls;
  Asset<KeyBindings> _keys;
};

// Where a stick stands for a finger `offset` from its centre (any units), with a rim `radius` away: 0 inside the
// dead zone (a fraction of the radius), then rising to length 1 at the rim and staying there beyond it.
Vec2 StickDeflection(Vec2 offset, float radius, float deadZone);

}  // namespace engine
