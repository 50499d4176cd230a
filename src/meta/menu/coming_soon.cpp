/*
 * Fills a strip with one tile for each model in the view's data. The controller instantiates the
 * tile, pairs it with a presenter and enables that presenter at once. The presenter picks the
 * picture and badge from the model's state and holds the click subscription until Dispose.
 * Presenters keep references into the view's Models, so that list must not be resized or replaced
 * while they live.
 */
#include "meta/menu/coming_soon.h"

#include <stdexcept>

#include "engine/content/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "frame/data/catalogue_data.h"
#include "frame/windows/window_messages.h"

namespace meta {

REGISTER_TYPE(ComingSoonItem);
REGISTER_TYPE(ComingSoonView);

void ComingSoonModel::Describe(Fields& fields) {
  FIELD(BlockedPreview);
  FIELD(Data);
  FIELD(State);
  // Enable reads the icon through Data for the two opened states, so only an item still to come
  // may leave it empty.
  fields.Check(State == States::ComingSoon || Data, "an item that is out names its Data");
}

void ComingSoonItem::Describe(Fields& fields) {
  REQUIRED_FIELD(OpenedPreview);
  REQUIRED_FIELD(New);
  REQUIRED_FIELD(ComingSoonImage);
}

void ComingSoonView::Describe(Fields& fields) {
  REQUIRED_FIELD(Content);
  REQUIRED_FIELD(ComingPrefab);
  FIELD(Models);
}

// Meant to run once per presenter: for a new item, each run adds another click subscription to the
// same lifetime.
void ComingSoonPresenter::Enable() {
  const bool opened = _model.State != ComingSoonModel::States::ComingSoon;
  switch (_model.State) {
    case ComingSoonModel::States::New:
    case ComingSoonModel::States::NormalOpened:
    case ComingSoonModel::States::ComingSoon:
      break;
    // A number outside the enum would otherwise count as opened, since it differs from ComingSoon.
    default:
      throw std::out_of_range("a coming-soon tile's state is New, NormalOpened or ComingSoon");
  }
  _view->OpenedPreview->Self().SetActive(opened);
  _view->ComingSoonImage->Self().SetActive(!opened);
  _view->New->SetActive(_model.State == ComingSoonModel::States::New);
  if (opened) {
    _view->OpenedPreview->SetGlyph(_model.Data->ObjectData().Ico);
  } else {
    _view->ComingSoonImage->SetGlyph(_model.BlockedPreview);
  }
  if (_model.State != ComingSoonModel::States::New) return;
  // A new item is sold in the shop; its tile takes the player there.
  if (const Ref<Button> button = _view->OpenedPreview->Self().Get<Button>()) {
    button->Clicked().Subscribe(
        _disposable, [] { engine::Bus().Publish(frame::MessageOpenWindow("ShopWindow", frame::UiScope::Local)); });
  }
}

void ComingSoonController::Start() {
  for (const ComingSoonModel& model : View->Models) {
    const Ref<ComingSoonItem> tile = View->ComingPrefab.Instantiate<ComingSoonItem>({.Parent = View->Content});
    auto& presenter = _presenters.emplace_back(std::make_unique<ComingSoonPresenter>(*tile, model));
    presenter->Enable();
  }
}

void ComingSoonController::Dispose() {
  for (const auto& presenter : _presenters) presenter->Dispose();
}

}  // namespace meta
