/*
 * Edits a UTF-8 string held in _value and mirrors it into a Text child. _caret and _anchor are
 * byte offsets into the value, equal when nothing is selected, and editing relies on them standing
 * where characters start. Focus subscribes to typed text, composition, keys and presses under one
 * lifetime, which Unfocus ends. An edit changes the value and the caret and then calls Show, since
 * the child does not follow by itself; Draw reads the child's layout to place the selection and
 * the caret.
 */
#include "engine/ui/text_input.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_box.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace engine {
namespace {

REGISTER_TYPE(TextInput);

constexpr double kDoubleTapSeconds = 0.4;

}  // namespace

void TextInput::Describe(Fields& fields) {
  Graphic::Describe(fields);
  REQUIRED_FIELD(_text);
  FIELD(_placeholder);
  FIELD(_maxLength);
  FIELD(_caretColor);
  FIELD(_selectionColor);
  fields.Check(_maxLength > 0, "_maxLength must be positive");
}

void TextInput::CreateStep() {
  // The child's own text is the first value, so it has to be read before Show writes over it.
  _value.Set(_text->Value());
  _caret = _anchor = _value.Value().size();
  Show();
}

void TextInput::DisableStep() { Unfocus(); }

void TextInput::SetValue(std::string text) {
  _value.Set(std::move(text));
  _caret = _anchor = _value.Value().size();
  Show();
}

void TextInput::Focus() {
  if (_focused || !IsInteractableHere(Self())) return;
  _focused = true;
  Input& input = SystemOf<Input>();
  input.Typed().Subscribe(_focus, [this](const std::string& text) { Insert(text); });
  input.Composing().Subscribe(_focus, [this](const std::string& text, int /*cursor*/) {
    _composition = text;
    Show();
  });
  input.Keys().Subscribe(_focus, [this](Key key, bool down) {
    if (down) OnKey(key);
  });
  // A press anywhere else ends the typing.
  input.AnyPress().Subscribe(_focus, [this](const PointerEvent& event) {
    // A press inside keeps the focus and leaves the caret to OnClick.
    if (!PlacedRect(Self()).Contains(event.Position)) Unfocus();
  });
  const Rect place = PlacedRect(Self());
  input.StartTextInput(place.Min, place.Size());
}

void TextInput::Unfocus() {
  if (!_focused) return;
  _focused = false;
  _composition.clear();
  _focus.EndActivities();
  SystemOf<Input>().StopTextInput();
  Show();
}

void TextInput::SelectAll() {
  _composition.clear();
  _anchor = 0;
  _caret = _value.Value().size();
  Show();
}

void TextInput::OnClick(const PointerEvent& event) {
  // Worked out before Focus changes _focused, so the tap that focuses the field cannot count as
  // the second one.
  const bool again = _focused && event.Time - _lastClick < kDoubleTapSeconds;
  _lastClick = event.Time;
  Focus();
  if (!_focused) return;
  if (again) {
    _anchor = 0;
    _caret = _value.Value().size();
  } else {
    _caret = _anchor = ByteAt(event.Position);
  }
}

size_t TextInput::ByteAt(Vec2 position) {
  const TextLayout& layout = _text->Layout();
  const Rect place = PlacedRect(_text->Self());
  const float x = position.x - place.Min.x;
  // The boundary nearest the tap: before a glyph whose middle lies to the right of it.
  for (const LaidGlyph& glyph : layout.Glyphs) {
    // With a pen at 20 and an advance of 10, a tap at 24 lands before the glyph and one at 26
    // after it. The layout includes any composition, so its bytes can run past the value; the
    // clamp keeps the caret inside.
    if (x < glyph.Pen.x + glyph.Advance / 2) return std::min(glyph.Byte, _value.Value().size());
  }
  return _value.Value().size();
}

void TextInput::Insert(std::string_view typed) {
  std::string text = _value.Value();
  const size_t from = std::min(_caret, _anchor);
  text.erase(from, std::max(_caret, _anchor) - from);
  // Counted in characters, not bytes, and after the selection has gone, so a selection in a full
  // field can be typed over. SetValue does not apply the limit, so the text may already exceed it,
  // hence the 0.
  const size_t room = DecodeUtf8(text).size() < static_cast<size_t>(_maxLength)
                          ? static_cast<size_t>(_maxLength) - DecodeUtf8(text).size()
                          : 0;
  std::vector<size_t> starts;
  const size_t characters = DecodeUtf8(typed, &starts).size();
  // With room for 2, starts[2] is where the third character begins, so no character is cut in
  // half.
  if (characters > room) typed = typed.substr(0, starts[room]);
  text.insert(from, typed);
  _caret = _anchor = from + typed.size();
  _composition.clear();
  _value.Set(std::move(text));
  Show();
}

void TextInput::Erase(bool forward) {
  std::string text = _value.Value();
  // Without a selection, the neighbouring character is selected first, and one removal below
  // serves both cases. Backspace at the start and delete at the end leave the selection empty, and
  // nothing goes.
  if (_caret == _anchor) {
    if (forward && _caret < text.size()) {
      std::vector<size_t> starts;
      DecodeUtf8(std::string_view(text).substr(_caret), &starts);
      _anchor = _caret + (starts.size() > 1 ? starts[1] : text.size() - _caret);
    } else if (!forward) {
      _anchor = PreviousCharacter(text, _caret);
    }
  }
  const size_t from = std::min(_caret, _anchor);
  text.erase(from, std::max(_caret, _anchor) - from);
  _caret = _anchor = from;
  _value.Set(std::move(text));
  Show();
}

void TextInput::OnKey(Key key) {
  const std::string& text = _value.Value();
  switch (key) {
    case Key::Backspace:
      Erase(false);
      break;
    case Key::Delete:
      Erase(true);
      break;
    case Key::Left:
      // Drops a selection and steps from its left end; Right steps from its right end.
      _caret = _anchor = PreviousCharacter(text, std::min(_caret, _anchor));
      break;
    case Key::Right: {
      std::vector<size_t> starts;
      const size_t at = std::max(_caret, _anchor);
      DecodeUtf8(std::string_view(text).substr(at), &starts);
      _caret = _anchor = at + (starts.size() > 1 ? starts[1] : text.size() - at);
      break;
    }
    case Key::Home:
      _caret = _anchor = 0;
      break;
    case Key::End:
      _caret = _anchor = text.size();
      break;
    case Key::Enter:
      Unfocus();
      break;
    default:
      break;
  }
  Show();
}

// What the text child shows: the value with the composition standing at the caret.
void TextInput::Show() {
  std::string shown = _value.Value();
  shown.insert(std::min(_caret, shown.size()), _composition);
  // Text ignores a value it already has, so a needless Show costs no new layout.
  _text->SetValue(std::move(shown));
  if (_placeholder) _placeholder->Self().SetActive(_value.Value().empty() && _composition.empty());
}

void TextInput::Draw(Painter& painter, const Rect& /*place*/, float scale) {
  if (!_focused || !_text) return;
  const TextLayout& layout = _text->Layout();
  const Rect textPlace = PlacedRect(_text->Self());
  // The left edge of the first glyph at or past that byte; beyond the last glyph, the right edge
  // of the text.
  const auto xAt = [&](size_t byte) {
    for (const LaidGlyph& glyph : layout.Glyphs) {
      if (glyph.Byte >= byte) return textPlace.Min.x + glyph.Pen.x;
    }
    return textPlace.Min.x + (layout.Glyphs.empty() ? 0 : layout.Glyphs.back().Pen.x + layout.Glyphs.back().Advance);
  };
  const float middle = textPlace.Centre().y;
  const float half = std::max(layout.LineHeight, layout.PixelSize) / 2;
  if (_caret != _anchor) {
    const float a = xAt(std::min(_caret, _anchor));
    const float b = xAt(std::max(_caret, _anchor));
    painter.DrawRect({{a, middle - half}, {b, middle + half}}, {.Tint = _selectionColor, .CornerRadius = 4 * scale});
  }
  // Blinks on real time, twice a second, while nothing is selected.
  const bool lit = std::fmod(Time().Now(TimeBase::Real), 1.0) < 0.6;
  if (_caret == _anchor && lit) {
    // The shown text has the composition at the caret: value ab, caret 1 and composition xy show
    // axyb, with the caret drawn at byte 3.
    const float x = xAt(_caret + _composition.size());
    const float width = std::max(2.0f, 3 * scale);
    painter.DrawRect({{x - width / 2, middle - half * 0.8f}, {x + width / 2, middle + half * 0.8f}},
                     {.Tint = _caretColor, .CornerRadius = width / 2});
  }
}

}  // namespace engine
