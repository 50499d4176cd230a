/*
 * Answers what an axis or button of a given name reads right now, by combining the on-screen
 * controls with the keys Input reports as held. Axis and Held ask each live control for its Feed
 * and then turn to the key table, which KeysLive shuts off while text is being typed. Only the
 * list of controls and the table are kept, so a read changes nothing. The Describe methods check
 * the table's names and keys as its fields are described.
 */
#include "engine/input/virtual_controls.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"

namespace engine {

REGISTER_TYPE(KeyBindings);

void Read(const Node& node, Key& value) {
  const std::optional<Key> key = KeyNamed(node.AsText());
  // Fail must not return, as the line after it reads the key unconditionally.
  if (!key)
    node.Fail(fmt::format("there is no key \"{}\": a to z, 0 to 9, space, left, right, up, down, ...", node.AsText()));
  value = *key;
}

void KeyStick::Describe(Fields& fields) {
  fields("horizontal", Horizontal);
  fields("vertical", Vertical);
  fields("left", Left);
  fields("right", Right);
  fields("up", Up);
  fields("down", Down);
  // With one name for both axes, Axis would add x and y into the same value.
  fields.Check(!Horizontal.empty() && !Vertical.empty() && Horizontal != Vertical,
               "a stick moves two axes of different names");
}

void KeyBindings::Describe(Fields& fields) {
  fields("sticks", Sticks);
  fields("buttons", Buttons);
  for (const auto& [name, keys] : Buttons)
    fields.Check(!name.empty() && !keys.empty(), "a button needs a name and a key");
}

Vec2 StickDeflection(Vec2 offset, float radius, float deadZone) {
  const float distance = Length(offset);
  // Also catches a finger at the exact centre, where the division by distance below would fail;
  // this relies on a dead zone of 0 or more.
  if (radius <= 0 || distance <= deadZone * radius) return {};
  // From the edge of the dead zone, so the stick rises from 0 without a jump.
  const float reach = std::min(1.0f, (distance / radius - deadZone) / (1 - deadZone));
  return offset / distance * reach;
}

void VirtualControls::Add(IVirtualControl& control) {
  const Ref<IVirtualControl> added(&control);
  // Adding a control twice keeps one entry, so its stick is not summed twice.
  if (std::find(_controls.begin(), _controls.end(), added) == _controls.end()) _controls.push_back(added);
}

void VirtualControls::Remove(IVirtualControl& control) {
  const Ref<IVirtualControl> removed(&control);
  // Sweeps out controls that are already gone along with the one named.
  std::erase_if(_controls, [&](const Ref<IVirtualControl>& held) { return !held || held == removed; });
}

std::vector<Ref<IVirtualControl>> VirtualControls::Controls() const {
  // A separate list, so a control that joins or leaves while others are being asked does not
  // disturb the caller's loop.
  std::vector<Ref<IVirtualControl>> live;
  for (const Ref<IVirtualControl>& control : _controls) {
    if (control) live.push_back(control);
  }
  return live;
}

bool VirtualControls::KeysLive() const { return _keys && !SystemOf<Input>().IsTyping(); }

Vec2 VirtualControls::KeyDeflection(const KeyStick& stick) const {
  const Input& input = SystemOf<Input>();
  const auto any = [&](const std::vector<Key>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](Key key) { return input.IsHeld(key); }) ? 1.0f : 0.0f;
  };
  // Opposite keys cancel to 0. Right and up give (1, 1), which is scaled to about (0.71, 0.71).
  const Vec2 pushed{any(stick.Right) - any(stick.Left), any(stick.Up) - any(stick.Down)};
  // Two keys together push along the diagonal, as far as a stick at its rim: never past length 1.
  const float length = Length(pushed);
  return length > 1 ? pushed / length : pushed;
}

float VirtualControls::Axis(std::string_view name) const {
  // Sticks of the same two axes add up and stop at their common rim; sticks of other pairs add on top.
  struct Pair {
    std::string_view Horizontal, Vertical;
    Vec2 Sum;
  };
  std::vector<Pair> pairs;
  const auto add = [&](std::string_view horizontal, std::string_view vertical, Vec2 deflection) {
    if (horizontal != name && vertical != name) return;
    auto pair = std::find_if(pairs.begin(), pairs.end(),
                             [&](const Pair& p) { return p.Horizontal == horizontal && p.Vertical == vertical; });
    if (pair == pairs.end()) pair = pairs.insert(pairs.end(), {horizontal, vertical, {}});
    pair->Sum += deflection;
  };
  for (const Ref<IVirtualControl>& control : Controls()) {
    const ControlFeed feed = control->Feed();
    if (!feed.Horizontal.empty()) add(feed.Horizontal, feed.Vertical, feed.Deflection);
  }
  if (KeysLive()) {
    for (const KeyStick& stick : _keys->Sticks) add(stick.Horizontal, stick.Vertical, KeyDeflection(stick));
  }
  float value = 0;
  for (const Pair& pair : pairs) {
    const float length = Length(pair.Sum);
    // The pair is limited as a whole, not axis by axis: a stick at (0.8, 0) plus the right key
    // sums to 1.8 and reads 1, while a stick at (0, 1) plus that key reads about 0.71 on both
    // axes.
    const Vec2 clamped = length > 1 ? pair.Sum / length : pair.Sum;
    if (pair.Horizontal == name) value += clamped.x;
    if (pair.Vertical == name) value += clamped.y;
  }
  // Different pairs may share an axis, so 0.8 from one and 0.7 from another still come out as 1.
  return Clamp(value, -1.0f, 1.0f);
}

bool VirtualControls::KeysHold(std::string_view button) const {
  if (!KeysLive()) return false;
  const auto keys = _keys->Buttons.find(button);
  if (keys == _keys->Buttons.end()) return false;
  const Input& input = SystemOf<Input>();
  return std::any_of(keys->second.begin(), keys->second.end(), [&](Key key) { return input.IsHeld(key); });
}

bool VirtualControls::Held(std::string_view name) const {
  bool switchedOff = false;
  for (const Ref<IVirtualControl>& control : Controls()) {
    const ControlFeed feed = control->Feed();
    if (feed.Button != name) continue;
    if (!feed.Enabled) {
      // The search goes on, since another button of the same name may be enabled and held, and
      // that wins. Only when none is does the switched-off one silence the keys.
      switchedOff = true;
    } else if (feed.Held) {
      return true;
    }
  }
  return !switchedOff && KeysHold(name);
}

}  // namespace engine
