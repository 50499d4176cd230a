#pragma once

// The roulette's reel: a row of item pictures that runs to the left, slows and stops with the prize under the pointer
// in the middle. The prize is drawn before the reel moves and fed in at the distance where it will come to rest;
// every other picture is filler. Whatever the reel stops on is highlighted, and that is the prize.

#include <optional>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/reactive/signal.h"
#include "engine/tween/tween.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/ui_view.h"
#include "frame/windows/window_base.h"

namespace engine {
class Button;
class SoundClip;
class RectBox;
class RowLayout;
class Text;
}  // namespace engine
namespace frame {
class ITicketService;
class ObjectDataSo;
class RouletteObjectData;
}  // namespace frame
namespace sandbox {
class ButtonWidget;
class ItemPicture;
}  // namespace sandbox
namespace world {
class IResourcesHolder;
}

namespace meta {

using namespace engine;
using RouletteItem = const frame::ObjectDataSo*;

class RouletteItemView final : public Component {
 public:
  void Describe(Fields& fields) override;
  // Shows the item's own template, its name, and no highlight.
  void Show(const frame::ObjectDataSo& item, const world::IResourcesHolder* resources);
  void Higlight(bool status);
  bool IsHighlighted() const;
  // Grows to twice its size, whatever the status.
  void Scale(bool status);

  Ref<sandbox::ItemPicture> Image;

 private:
  Ref<SceneObject> _highLight;
  Ref<Text> _name;
  Tween _tween;
};

class RouletteView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  std::vector<Asset<frame::RouletteObjectData>> ObjectsData;
  Ref<Button> OpenShop;
  Ref<RectBox> Content;
  Template _item;
  std::vector<Ref<RouletteItemView>> Images;
  Ref<RowLayout> Group;
  int Elements = 0;
  Ref<sandbox::ButtonWidget> RewardSpinButton;
  Ref<sandbox::ButtonWidget> TakeButton;
  Ref<sandbox::ButtonWidget> TicketSpin;
  Ref<sandbox::ButtonWidget> TicketTake;
  Ref<Text> TicketCount;
  Ref<Button> CloseButton;
  // Canvas units a second, each second.
  float Acceleration = 1200;
  Asset<SoundClip> PortalSound;
  Ref<SceneObject> PointerImage;
};

class RouletteController final : public frame::UiController<RouletteView> {
 public:
  RouletteController(frame::ITicketService& ticketService, world::IResourcesHolder& resources)
      : _ticketService(ticketService), _resources(resources) {}

  void Start() override;
  // Runs the reel by the frame's real time.
  void Tick() override;
  // Runs the reel by `seconds` of real time, in steps of the physics step's default length, so that it slows the same
  // and comes to rest after the same time however long the frames are.
  void Advance(float seconds);
  void Dispose() override { _lifetime.EndActivities(); }

  // What the last finished spin stopped on; none before one has finished since the roulette opened.
  RouletteItem LastDrop() const { return _prize; }
  bool IsSpinning() const { return _speed >= 0; }
  bool HasPrizes() const { return !_availableRouletteObjectData.empty(); }
  // A fresh prize deck, in which every entry comes up once before any comes up again.
  void Shuffle();
  void Spin(int count);
  void Spin(RouletteItem drop, int count);
  // When the roulette opens: the pointer hidden, the pictures refreshed, and no prize yet.
  void OnOpen();
  void UpdateImages();
  // Puts the middle picture on the middle of the screen.
  void NullifyOffset();
  void ShiftLeft();
  RouletteItem GetShuffled();
  const Signal<bool>& OnButtonsSwitchState() const { return _onButtonsSwitchState; }
  // The item each picture shows, left to right.
  const std::vector<RouletteItem>& Pool() const { return _objectPool; }
  float RollDistance() const { return _rollDist; }

 protected:
  void OnShow() override { NullifyOffset(); }
  void OnHide() override;

 private:
  void BuildReel();
  void FillPool();
  void Finish();
  void Step();
  float Spacing() const;

  frame::ITicketService& _ticketService;
  world::IResourcesHolder& _resources;
  std::vector<RouletteItem> _shuffledItem;
  std::vector<RouletteItem> _objectPool;
  float _rollDist = 0;
  float _elementWidth = 0;
  float _speed = -1;
  float _traveled = 0;
  bool _halted = false;
  // Real time not yet run through a whole step.
  float _unspent = 0;
  int _rndElementsCount = 0;
  RouletteItem _drop = nullptr;
  RouletteItem _prize = nullptr;
  float _screenWidth = 0;
  std::vector<RouletteItem> _availableRouletteObjectData;
  std::vector<RouletteItem> _shuffledAvailableRouletteObjectData;
  Ref<RouletteItemView> _current;
  Signal<bool> _onButtonsSwitchState;
  Lifetime _lifetime;
};

class RouletteWindow final : public frame::WindowBase, public frame::IPopUp {
 public:
  std::string Name() const override { return "RouletteWindow"; }

 protected:
  void AddControllers() override { AddController<RouletteController>(); }
};

}  // namespace meta
