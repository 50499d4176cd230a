#pragma once

// The pieces of the save window: a picture of a save, one save's cell in the list, the confirmation shown before a
// save is loaded or shared, and the prompt for a new save's name. Each confirmation has a cancel button that hides it
// and forgets what it would have done.

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "sandbox/save/save_data_provider.h"

namespace engine {
class Button;
class Text;
class TextInput;
}  // namespace engine

namespace frame {
class Analytics;
}  // namespace frame

namespace sandbox {

using namespace engine;
class GameSaveController;

// A picture in memory drawn on the UI, whole and centred, keeping its shape. It goes to the GPU when first drawn.
class SavePicture final : public Graphic {
 public:
  SavePicture() { _takesTouches = false; }
  void Draw(Painter& painter, const Rect& place, float scale) override;

  const std::shared_ptr<const engine::Image>& Picture() const { return _image; }
  void SetPicture(std::shared_ptr<const engine::Image> picture);

 private:
  std::shared_ptr<const engine::Image> _image;
  std::shared_ptr<Texture> _texture;
};

// One save in the list, or the cell that makes a new one.
class GameSavePanel final : public Component {
 public:
  void Describe(Fields& fields) override;
  void SetUp(const DataComposite& save, GameSaveController& controller, bool canDelete);
  void SetUpNewSave(const std::string& name, const std::string& time, GameSaveController& controller);

  Ref<engine::Text> TimeText;
  Ref<engine::Text> NameText;
  Ref<SavePicture> PreviewImage;
  Ref<engine::Button> LoadButton;
  Ref<engine::Button> DeleteButton;
  DataComposite SaveRef;
  Ref<GameSaveController> Controller;
  // Shown on the new-save cell in place of a picture.
  Ref<SceneObject> SaveSprite;
  // Shown in place of the picture of a save that has none it can show, the autosave's too.
  Ref<SceneObject> FallbackImage;
  bool ShowsFallback() const { return _showsFallback; }

 private:
  void OnClick();
  void OnDelete();
  void OnCreateSave();

  bool _showsFallback = false;
};

// Asked before a save is loaded; its copy button puts the save on the clipboard as text.
class LoadConfrimPanel final : public Component {
 public:
  static constexpr float kNoteSeconds = 2;

  void Describe(Fields& fields) override;
  void Inject(Scope& scope) override;
  void StartStep() override;
  void CallConfirm(GameSavePanel& panel, std::function<void()> callback);
  void Hide();

 private:
  void OnConfrim();
  void OnClipBoard();
  Task<> ShowNote();

  Ref<engine::Text> _nameText;
  Ref<engine::Text> _timeText;
  Ref<engine::Button> _confirm;
  Ref<engine::Button> _cancel;
  Ref<SavePicture> _preview;
  // The same picture as the cell's, for a save that has none to show.
  Ref<SceneObject> _fallback;
  Ref<engine::Button> _copyToClipBoard;
  Ref<SceneObject> _clipboardText;
  Ref<GameSavePanel> _currPanel;
  Ref<frame::Analytics> _analytics;
  std::function<void()> _callback;
  ActivityHandle _note;
};

// Asks for the name of a new save over the picture it will keep.
class SaveConfirmPanel final : public Component {
 public:
  void Describe(Fields& fields) override;
  void StartStep() override;
  void CallConfirm(const std::string& text, const std::string& proposedName,
                   std::shared_ptr<const engine::Image> picture, std::function<void(const std::string&)> callback);
  void Hide();

 private:
  void OnConfrim();

  Ref<engine::Text> _confirmText;
  Ref<engine::Button> _confirm;
  Ref<engine::Button> _cancel;
  Ref<engine::TextInput> _inputField;
  Ref<SavePicture> _preview;
  std::function<void(const std::string&)> _callback;
};

}  // namespace sandbox
