#include "meta/roulette/roulette_controller.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/core/clock.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layouts.h"
#include "engine/ui/rect_box.h"
#include "engine/ui/text.h"
#include "frame/data/catalogue_data.h"
#include "frame/services/tickets.h"
#include "frame/utils/geometry.h"
#include "frame/utils/reactive_utils.h"
#include "frame/windows/window_messages.h"
#include "meta/shop/shop.h"
#include "sandbox/inventory/widgets.h"
#include "world/repository/factory.h"

namespace meta {
namespace {
// The most real time that one frame runs the reel by, in seconds.
constexpr float kLongestCatchUp = 0.5f;
}  // namespace

REGISTER_TYPE(RouletteItemView);
REGISTER_TYPE(RouletteView);

void RouletteItemView::Describe(Fields& fields) {
  REQUIRED_FIELD(Image);
  REQUIRED_FIELD(_highLight);
  FIELD(_name);
}

void RouletteItemView::Show(const frame::ObjectDataSo& item, const world::IResourcesHolder* resources) {
  const frame::ObjectData& data = item.ObjectData();
  if (resources) {
    for (const auto kind : {world::EntityKind::Character, world::EntityKind::Weapon, world::EntityKind::Object}) {
      const auto& table = resources->Of(kind);
      if (const auto found = table.find(data.FactoryId); found != table.end()) {
        Image->SetTemplate(found->second.Path());
        break;
      }
    }
  }
  if (_name) _name->SetValue(data.Name);
  Higlight(false);
}

void RouletteItemView::Higlight(bool status) { _highLight->SetActive(status); }

bool RouletteItemView::IsHighlighted() const { return _highLight->IsActiveSelf(); }

void RouletteItemView::Scale(bool /*status*/) {
  _tween.Kill();
  _tween = ScaleTo(Self(), Vec3(2), 0.25f);
}

void RouletteView::Describe(Fields& fields) {
  FIELD(ObjectsData);
  REQUIRED_FIELD(Content);
  REQUIRED_FIELD(_item);
  REQUIRED_FIELD(Group);
  REQUIRED_FIELD(RewardSpinButton);
  REQUIRED_FIELD(TakeButton);
  REQUIRED_FIELD(TicketSpin);
  REQUIRED_FIELD(TicketTake);
  REQUIRED_FIELD(CloseButton);
  FIELD(OpenShop);
  FIELD(TicketCount);
  FIELD(Acceleration);
  FIELD(PortalSound);
  FIELD(PointerImage);
  fields.Check(Acceleration > 0, "Acceleration must be positive");
}

void RouletteController::Start() {
  if (View->TicketCount) {
    frame::ReactiveUtils::SubscribeToText(*View, _ticketService.TicketCountChanged(), *View->TicketCount);
  }
  if (View->OpenShop) View->OpenShop->Clicked().Subscribe(*View, [] { frame::OpenWindow<ShopWindow>(); });
  BuildReel();
}

float RouletteController::Spacing() const { return View->Group->Spacing(); }

void RouletteController::BuildReel() {
  for (const auto& entry : View->ObjectsData) _availableRouletteObjectData.push_back(&*entry->ObjectSo);
  // With no prizes there is no reel, and the roulette is never offered.
  if (_availableRouletteObjectData.empty()) return;
  _screenWidth = frame::CanvasWidth(View->Self());
  const Ref<SceneObject> content(&View->Content->Self());
  // One picture more than the screen takes, hanging off its right edge, so that no gap opens there while the reel
  // has moved by up to a picture's width.
  for (int i = 0; i == 0 || i <= View->Elements; ++i) {
    const Ref<RouletteItemView> picture = View->_item.Instantiate<RouletteItemView>({.Parent = content});
    if (i == 0) {
      _elementWidth = picture->Self().Get<RectBox>()->Size().x + Spacing();
      const int fit = static_cast<int>(std::ceil(_screenWidth / _elementWidth));
      // Odd, so the reel has a middle picture.
      View->Elements = fit % 2 == 0 ? fit + 1 : fit;
    }
    picture->Self().SetName(fmt::format("item {}", i));
    View->Images.push_back(picture);
  }
  NullifyOffset();
}

// The first opening deals the pictures, so that a sandbox where the roulette is never opened draws no dice for it.
void RouletteController::FillPool() {
  if (!_objectPool.empty() || !HasPrizes()) return;
  for (size_t i = 0; i < View->Images.size(); ++i) {
    _objectPool.push_back(_availableRouletteObjectData[static_cast<size_t>(
        Random().Range(0, static_cast<int>(_availableRouletteObjectData.size())))]);
  }
}

void RouletteController::Shuffle() {
  _shuffledItem.clear();
  std::vector<std::pair<int, RouletteItem>> keyed;
  for (const RouletteItem item : _availableRouletteObjectData) keyed.emplace_back(Random().Range(0, 100), item);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Spins take from the back, the top of the deck.
  for (const auto& [key, item] : keyed) _shuffledItem.push_back(item);
}

RouletteItem RouletteController::GetShuffled() {
  if (_shuffledAvailableRouletteObjectData.empty()) {
    std::vector<std::pair<float, RouletteItem>> keyed;
    for (const RouletteItem item : _availableRouletteObjectData) keyed.emplace_back(Random().Value(), item);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, item] : keyed) _shuffledAvailableRouletteObjectData.push_back(item);
  }
  const RouletteItem item = _shuffledAvailableRouletteObjectData.front();
  _shuffledAvailableRouletteObjectData.erase(_shuffledAvailableRouletteObjectData.begin());
  return item;
}

void RouletteController::Spin(int count) {
  if (!HasPrizes()) return;
  if (_shuffledItem.empty()) Shuffle();
  const RouletteItem drop = _shuffledItem.back();
  _shuffledItem.pop_back();
  Spin(drop, count);
}

void RouletteController::Spin(RouletteItem drop, int count) {
  if (!HasPrizes()) return;
  FillPool();
  if (View->PointerImage) View->PointerImage->SetActive(true);
  NullifyOffset();
  _rndElementsCount = count;
  // The prize comes in as the spare picture, past the right edge, and rolls on from there to the middle.
  _rollDist = _elementWidth * (static_cast<float>(View->Elements + 1) * 0.5f + static_cast<float>(count));
  _drop = drop;
  _prize = nullptr;
  // The speed that covers the roll while slowing to rest, and half a step's slowing more, since each step slows
  // before it moves.
  _speed = std::sqrt(View->Acceleration * _rollDist * 2) + View->Acceleration * Clock::kDefaultPhysicsStep * 0.5f;
  _traveled = 0;
  _halted = false;
  _unspent = 0;
  if (_current) _current->Higlight(false);
  _onButtonsSwitchState.Emit(false);
}

void RouletteController::OnOpen() {
  FillPool();
  if (View->PointerImage) View->PointerImage->SetActive(false);
  _prize = nullptr;
  UpdateImages();
}

void RouletteController::UpdateImages() {
  for (size_t i = 0; i < View->Images.size() && i < _objectPool.size(); ++i) {
    if (View->Images[i]) View->Images[i]->Show(*_objectPool[i], &_resources);
  }
}

void RouletteController::NullifyOffset() {
  if (!View->Content || _elementWidth <= 0) return;
  const float x = (_elementWidth * static_cast<float>(View->Elements) - Spacing() - _screenWidth) * -0.5f;
  View->Content->SetOffset({x, View->Content->Offset().y});
}

void RouletteController::ShiftLeft() {
  if (_objectPool.empty()) return;
  std::rotate(_objectPool.begin(), _objectPool.begin() + 1, _objectPool.end());
  const bool prizeNext = _rndElementsCount == 1;
  --_rndElementsCount;
  _objectPool.back() = prizeNext ? _drop : GetShuffled();
}

void RouletteController::Tick() { Advance(Time().Delta(TimeBase::Real)); }

void RouletteController::Advance(float seconds) {
  if (!View || !View->Content || _speed < 0) {
    _unspent = 0;
    return;
  }
  // A stall of the whole game (a lost window, a slow load) moves the reel on by a little, not all at once.
  _unspent = std::min(_unspent + seconds, kLongestCatchUp);
  while (_unspent >= Clock::kDefaultPhysicsStep && _speed >= 0) {
    _unspent -= Clock::kDefaultPhysicsStep;
    Step();
  }
}

void RouletteController::Step() {
  // The reel keeps its own pace whatever the game's speed, which is 0 while the roulette is open.
  const float step = Clock::kDefaultPhysicsStep;
  RectBox& reel = *View->Content;
  _speed -= View->Acceleration * step;
  // Each step's length is the speed's; the last one, as the reel comes to rest, covers what is left of the roll so
  // that the prize stops exactly in the middle. A halted reel stops where it stands.
  float moved = std::min(std::max(_speed, 0.f) * step, _rollDist - _traveled);
  if (_speed < 0 && !_halted) moved = _rollDist - _traveled;
  _traveled += moved;
  float x = reel.Offset().x - moved;
  // A hair's slack, so that a picture that has just gone by its whole width is taken off; a fast step may take more
  // than one.
  bool shifted = false;
  while (x <= -_elementWidth + 0.01f && _elementWidth > 0) {
    ShiftLeft();
    x += _elementWidth;
    shifted = true;
  }
  if (shifted) UpdateImages();
  reel.SetOffset({x, reel.Offset().y});
  if (_speed < 0 || _traveled >= _rollDist) Finish();
}

void RouletteController::Finish() {
  _speed = -1;
  const size_t middle = static_cast<size_t>(View->Elements / 2);
  if (middle >= View->Images.size()) return;
  _current = View->Images[middle];
  _current->Higlight(true);
  // What the reel stopped on is the prize, also when the window closed before the prize reached the middle.
  _prize = _objectPool[middle];
  _onButtonsSwitchState.Emit(true);
}

void RouletteController::OnHide() {
  if (_speed >= 0) {
    _speed = 0;
    _halted = true;
  }
  NullifyOffset();
}

}  // namespace meta
