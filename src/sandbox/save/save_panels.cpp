/*
 * Fills and shows the parts of the save window and turns their button clicks into calls. A cell is
 * set up for a stored save or for making a new one, and hands its clicks to the
 * GameSaveController. The two confirmation panels work by callback: CallConfirm fills the panel,
 * stores the callback and shows the panel, confirming runs the callback, and Hide drops it. The
 * load confirmation also keeps the cell it was opened for, whose save its copy button packs for
 * the clipboard.
 */
#include "sandbox/save/save_panels.h"

#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "frame/services/analytics.h"
#include "sandbox/save/game_save_window.h"

namespace sandbox {

REGISTER_TYPE(SavePicture);
REGISTER_TYPE(GameSavePanel);
REGISTER_TYPE(LoadConfrimPanel);
REGISTER_TYPE(SaveConfirmPanel);

namespace {

// Below this many characters a save's picture text holds no real picture.
constexpr size_t kMinPreviewText = 100;

}  // namespace

void SavePicture::SetPicture(std::shared_ptr<const engine::Image> picture) {
  // Pictures are compared by pointer, so new pixels in the same Image would not be noticed. A
  // different one drops the texture, and the next Draw builds it again.
  if (picture == _image) return;
  _image = std::move(picture);
  _texture.reset();
}

void SavePicture::Draw(Painter& painter, const Rect& place, float scale) {
  const Color color = DrawnColor();
  // Leaving here spares an invisible picture its texture and keeps a zero width or height out of
  // the divisions below.
  if (!_image || _image->Width <= 0 || _image->Height <= 0 || color.A <= 0) return;
  if (!_texture) _texture = std::make_shared<Texture>(*_image);
  // The whole picture, as large as fits, in its own proportions.
  const Vec2 size = place.Size();
  // The smaller ratio wins: a 200 x 100 picture in a 100 x 100 place gives 0.5 and 1, so it is
  // drawn 100 x 50, with half its size, 50 x 25, on each side of the centre.
  const float fit = std::min(size.x / _image->Width, size.y / _image->Height);
  const Vec2 half = Vec2(_image->Width, _image->Height) * (fit / 2);
  painter.DrawRect({place.Centre() - half, place.Centre() + half},
                   {.Tint = color, .CornerRadius = 12 * scale, .Picture = _texture.get()});
}

// The set-up methods use these without a null check, so a cell cannot do without one of them.
void GameSavePanel::Describe(Fields& fields) {
  REQUIRED_FIELD(TimeText);
  REQUIRED_FIELD(NameText);
  REQUIRED_FIELD(PreviewImage);
  REQUIRED_FIELD(LoadButton);
  REQUIRED_FIELD(DeleteButton);
  REQUIRED_FIELD(SaveSprite);
  REQUIRED_FIELD(FallbackImage);
}

// The save must hold a record, since its Data is read unchecked. The load button is subscribed
// here and in SetUpNewSave with different handlers, so a cell takes one role or the other.
void GameSavePanel::SetUp(const DataComposite& save, GameSaveController& controller, bool canDelete) {
  // Shown as plain text: a name is the player's, or a stranger's, and only ever drawn.
  TimeText->SetValue(save.Data->TimeStamp);
  NameText->SetValue(save.Data->Name);
  PreviewImage->SetPicture(save.Texture);
  // The copy shares the record and the picture, so it still compares equal to the save it was made
  // from.
  SaveRef = save;
  Controller = &controller;
  LoadButton->Clicked().Subscribe(*this, [this] { OnClick(); });
  DeleteButton->Self().SetActive(canDelete);
  if (canDelete) DeleteButton->Clicked().Subscribe(*this, [this] { OnDelete(); });
  SaveSprite->SetActive(false);
  // A short text holds no picture, and the 1 x 1 one stands for a picture that was missing or bad. So it is for the
  // autosave too, which takes the picture of the save loaded into it.
  _showsFallback = save.Data->PreviewImage.size() <= kMinPreviewText || !save.Texture ||
                   (save.Texture->Width <= 1 && save.Texture->Height <= 1);
  // Exactly one of the two is shown. A picture text of 100 characters already means the fallback;
  // at 101 the decoded picture's size decides.
  FallbackImage->SetActive(_showsFallback);
  PreviewImage->Self().SetActive(!_showsFallback);
}

// SaveRef stays empty in this role, as there is no save behind the cell yet.
void GameSavePanel::SetUpNewSave(const std::string& name, const std::string& time, GameSaveController& controller) {
  TimeText->SetValue(time);
  NameText->SetValue(name);
  Controller = &controller;
  LoadButton->Clicked().Subscribe(*this, [this] { OnCreateSave(); });
  DeleteButton->Self().SetActive(false);
  PreviewImage->Self().SetActive(false);
  FallbackImage->SetActive(false);
  SaveSprite->SetActive(true);
}

void GameSavePanel::OnClick() {
  if (Controller) Controller->OnLoadClick(*this);
}

void GameSavePanel::OnDelete() {
  if (Controller) Controller->DeleteSave(SaveRef);
}

void GameSavePanel::OnCreateSave() {
  if (Controller) Controller->CreateSave();
}

void LoadConfrimPanel::Describe(Fields& fields) {
  REQUIRED_FIELD(_nameText);
  REQUIRED_FIELD(_timeText);
  REQUIRED_FIELD(_confirm);
  REQUIRED_FIELD(_cancel);
  REQUIRED_FIELD(_preview);
  REQUIRED_FIELD(_fallback);
  REQUIRED_FIELD(_copyToClipBoard);
  REQUIRED_FIELD(_clipboardText);
}

void LoadConfrimPanel::StartStep() {
  _confirm->Clicked().Subscribe(*this, [this] { OnConfrim(); });
  _cancel->Clicked().Subscribe(*this, [this] { Hide(); });
  _copyToClipBoard->Clicked().Subscribe(*this, [this] { OnClipBoard(); });
  _clipboardText->SetActive(false);
}

// The cell must come from SetUp, because its record is read unchecked. The panel keeps a reference
// to the cell for OnClipBoard.
void LoadConfrimPanel::CallConfirm(GameSavePanel& panel, std::function<void()> callback) {
  _nameText->SetValue(panel.SaveRef.Data->Name);
  _timeText->SetValue(panel.SaveRef.Data->TimeStamp);
  // What the cell shows: its picture, or the fallback in the picture's place.
  _preview->SetPicture(panel.PreviewImage->Picture());
  _preview->Self().SetActive(!panel.ShowsFallback());
  _fallback->SetActive(panel.ShowsFallback());
  _currPanel = &panel;
  _callback = std::move(callback);
  Self().SetActive(true);
}

void LoadConfrimPanel::Inject(Scope& scope) { _analytics = scope.Find<frame::Analytics>(); }

void LoadConfrimPanel::Hide() {
  Self().SetActive(false);
  _callback = {};
}

void LoadConfrimPanel::OnConfrim() {
  if (_analytics) _analytics->DesignEvent("SaveSystem:LoadSave");
  // The callback is taken out and the panel hidden before it runs, so a callback that opens this
  // panel again keeps its new callback and stays visible.
  std::function<void()> callback = std::exchange(_callback, {});
  Self().SetActive(false);
  if (callback) callback();
}

void LoadConfrimPanel::OnClipBoard() {
  if (!_currPanel || !_currPanel->SaveRef) return;
  if (_analytics) _analytics->DesignEvent("SaveSystem:ShareSave");
  // The earlier note's wait is stopped first, or it would hide the new note too soon: with clicks
  // at 0 and 1.5 seconds the text goes at 3.5, not at 2.
  _note.Cancel();
  _note = Run(ShowNote());
  // A shared text leaves the picture out.
  const GameSave& save = *_currPanel->SaveRef.Data;
  // A separate record is filled, so the save in the list keeps its picture. The empty picture text
  // is under kMinPreviewText, so a cell set up from the shared save shows the fallback.
  GameSave shared{.SavableData = save.SavableData, .PreviewImage = "", .Name = save.Name, .TimeStamp = save.TimeStamp};
  SystemOf<Input>().SetClipboard(CompressContent(shared));
}

Task<> LoadConfrimPanel::ShowNote() {
  _clipboardText->SetActive(true);
  co_await Delay(kNoteSeconds);
  _clipboardText->SetActive(false);
}

void SaveConfirmPanel::Describe(Fields& fields) {
  REQUIRED_FIELD(_confirmText);
  REQUIRED_FIELD(_confirm);
  REQUIRED_FIELD(_cancel);
  REQUIRED_FIELD(_inputField);
  REQUIRED_FIELD(_preview);
}

void SaveConfirmPanel::StartStep() {
  _confirm->Clicked().Subscribe(*this, [this] { OnConfrim(); });
  _cancel->Clicked().Subscribe(*this, [this] { Hide(); });
}

void SaveConfirmPanel::CallConfirm(const std::string& text, const std::string& proposedName,
                                   std::shared_ptr<const engine::Image> picture,
                                   std::function<void(const std::string&)> callback) {
  _confirmText->SetValue(text);
  _inputField->SetValue(proposedName);
  // A null picture is accepted: SavePicture then draws nothing.
  _preview->SetPicture(std::move(picture));
  _callback = std::move(callback);
  Self().SetActive(true);
  // Ready to type, with the proposal selected: typing replaces it, and Submit keeps it.
  _inputField->Focus();
  _inputField->SelectAll();
}

// Both the cancel button and a finished confirmation end here, so no callback outlives the prompt
// it was given for.
void SaveConfirmPanel::Hide() {
  _inputField->Unfocus();
  Self().SetActive(false);
  _callback = {};
}

void SaveConfirmPanel::OnConfrim() {
  std::function<void(const std::string&)> callback = std::exchange(_callback, {});
  // The name is copied out before the callback runs and passed on as it stands in the field. The
  // prompt is still shown during the callback and is hidden after it.
  const std::string name = _inputField->Value().Value();
  if (callback) callback(name);
  Hide();
}

}  // namespace sandbox
