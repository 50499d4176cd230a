#pragma once

// The daily gift: once a calendar day the sandbox offers the next item of the designers' list. A row of day tiles
// shows the days taken, today's and those to come; claiming unlocks today's item and moves on to tomorrow's.

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/tasks/task.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/ui_view.h"

namespace engine {
class Button;
class Icon;
class Text;
}  // namespace engine
namespace frame {
class IInGamePrefs;
class ObjectDataSo;
}  // namespace frame
namespace sandbox {
class InventoryController;
}

namespace meta {

using namespace engine;

// One day's gift.
struct RewardItem {
  void Describe(Fields& fields);
  void SetUp(sandbox::InventoryController& inventoryController) { _inventoryController = &inventoryController; }
  // Enables its inventory cell, if it has one, and stores its unlock key either way.
  void Unlock();

  Asset<frame::ObjectDataSo> Item;

 private:
  Ref<sandbox::InventoryController> _inventoryController;
};

// One day tile.
class DailyRewardPanel final : public Component {
 public:
  void Describe(Fields& fields) override;
  void SetUp(const RewardItem& item, int num);
  void DefaultState();
  void SetSelected();
  void SetTaked();

 private:
  Ref<Icon> _preview;
  Ref<SceneObject> _selected;
  Ref<SceneObject> _taked;
  Ref<Text> _dayText;
  const RewardItem* _item = nullptr;
};

class DailyRewardView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  // Day 1 first.
  std::vector<RewardItem> Items;
  Ref<SceneObject> PanelRoot;
  Ref<Button> Close;
  Ref<Button> Claim;
  Template PanelPrefab;
};

class DailyRewardController final : public frame::UiController<DailyRewardView> {
 public:
  explicit DailyRewardController(sandbox::InventoryController& controller) : _controller(controller) {}

  void Start() override;
  void Dispose() override { _lifetime.EndActivities(); }
  // Shows the tiles with `currentSelect` as today; past the last item the panel hides itself instead.
  void Show(int currentSelect);
  void Hide();
  // Ends once the panel is hidden, by its close button or by itself.
  Wait WaitClose() const;
  int ItemCount() const { return static_cast<int>(View->Items.size()); }
  RewardItem& Item(int index) { return View->Items[static_cast<size_t>(index)]; }

 protected:
  void OnShow() override { Hide(); }

 private:
  sandbox::InventoryController& _controller;
  std::vector<Ref<DailyRewardPanel>> _panels;
  Lifetime _lifetime;
};

class IDailyRewardService : public Interface {
 public:
  // Ends when the offer is over, at once when there is none to make.
  virtual Task<> ShowDailyRewardService() = 0;
};

// For a scene that offers no gift: the offer is over at once.
class NoDailyReward final : public Service, public IDailyRewardService {
 public:
  Task<> ShowDailyRewardService() override { co_return; }
};

class DailyRewardService final : public Service, public IDailyRewardService {
 public:
  static constexpr std::string_view SHOWED_DAILY = "DailyRewardShowed";

  DailyRewardService(frame::IInGamePrefs& inGamePrefs, DailyRewardController& dailyRewardController)
      : _inGamePrefs(inGamePrefs), _dailyRewardController(dailyRewardController) {}

  Task<> ShowDailyRewardService() override;
  void Dispose() override { _claim.EndActivities(); }
  // Today's gift, when it is due: a second claim on the same day does nothing.
  void Claim();
  // The stored day index, within 0 and the number of items; a value out of range is logged and brought back in.
  int CurrentIndex() const;

 private:
  frame::IInGamePrefs& _inGamePrefs;
  DailyRewardController& _dailyRewardController;
  Lifetime _claim;
};

}  // namespace meta
