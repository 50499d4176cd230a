#pragma once

// A one-line field: a tap focuses it and puts the caret where it landed, a second quick tap selects everything, and
// typing, the input method's composition, backspace, delete, the arrows and enter work as on any phone.

#include <string>

#include "engine/input/pointer.h"
#include "engine/platform/window.h"
#include "engine/reactive/signal.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text;

// Draws the selection and the caret under its text; put it after the field's background.
class TextInput final : public Graphic, public IClickHandler {
 public:
  void Describe(Fields& fields) override;
  void CreateStep() override;
  void DisableStep() override;
  void Draw(Painter& painter, const Rect& place, float scale) override;
  std::string ShownText() const override { return _value.Value(); }

  const Property<std::string>& Value() const { return _value; }
  void SetValue(std::string text);
  void Focus();
  void Unfocus();
  // Selects the whole value, so that what is typed next replaces it.
  void SelectAll();

  void OnClick(const PointerEvent& event) override;

 private:
  void Insert(std::string_view text);
  void Erase(bool forward);
  void OnKey(Key key);
  void Show();
  size_t ByteAt(Vec2 position);

  Ref<Text> _text;
  Ref<Text> _placeholder;
  int _maxLength = 64;
  Color _caretColor{1, 0.714f, 0.153f, 1};
  Color _selectionColor{1, 0.714f, 0.153f, 0.35f};

  Property<std::string> _value;
  std::string _composition;
  size_t _caret = 0;
  size_t _anchor = 0;
  double _lastClick = -1;
  bool _focused = false;
  // What the field listens to while focused.
  Lifetime _focus;
};

}  // namespace engine
