#pragma once

// The hero's upgrades, bought with crystals. Each hero lists its own (SurvivalPlayerData.Boosts); each upgrade's
// level is stored per event, under the event's name and the upgrade's key joined, so it carries over to every later
// run of that event. The hero and its attacks read them by key:
//
//   float speed = _speed * boosts.GetBoost("speedBoost");    // 1 + step x level; 1 for a key the hero lacks
//   int volley = VolleySize(boosts.GetBoostLevel("plasmaBoost"));
//   boosts.OnChange().Subscribe(*this, [this] { OnUpgrade(); });
//
// Each time the crystal count reaches its target the run pauses and the upgrade panel offers up to three random
// upgrades below their highest level. The first taken is free; the others on that panel then cost an advert or a
// ticket. Every upgrade empties the counter and raises the target (10, 20, then 30). Closing the panel resumes the
// run, returns its cards and empties the counter, so crystals beyond the target, or a panel closed without a choice,
// are lost. With every upgrade at its highest level the counter is hidden and no panel opens again.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/reactive/signal.h"
#include "frame/windows/ui_controller.h"

namespace engine {
class Button;
class SoundClip;
class Text;
}  // namespace engine

namespace frame {
class IAdvService;
class IAudioService;
class ITicketService;
}  // namespace frame

namespace meta {
class BoostCard;
}

namespace modes::survival {

using namespace engine;

class ISurvivalCrystalService;
class ISurvivalPauseService;
class ISurvivalPlayerSpawnService;
class SurvivalBoostService;
class SurvivalPrefsController;
struct ISurvivalLevelData;
struct SurvivalBoost;

class ISurvivalBoostService : public Interface {
 public:
  // After every upgrade.
  virtual const Signal<>& OnChange() const = 0;
  // 1 + the step per level x the stored level of the hero's upgrade of that key; 1 for a key it does not offer.
  virtual float GetBoost(std::string_view name) const = 0;
  // The stored level of that upgrade; 0 for a key it does not offer.
  virtual int GetBoostLevel(std::string_view name) const = 0;
};

class SurvivalBoostView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  // The dimmed screen and the panel on it, shown while the upgrades are offered.
  Ref<SceneObject> Panel;
  // Where the offered cards stand.
  Ref<SceneObject> Layout;
  // Where the other cards wait, hidden.
  Ref<SceneObject> CardsPool;
  Ref<engine::Button> Close;
  // The card: its root carries a meta::BoostCard.
  Template Prefab;
  // The hero's hello, at the start of the run and on closing.
  Asset<SoundClip> HelloClip;
  Asset<SoundClip> BoostSound;
  Ref<engine::Text> TicketCount;
};

class SurvivalBoostController final : public frame::UiController<SurvivalBoostView> {
 public:
  SurvivalBoostController(ISurvivalPauseService& pauseService, frame::IAudioService& audioService,
                          ISurvivalPlayerSpawnService& playerSpawnService, ISurvivalCrystalService& crystalService,
                          frame::ITicketService& ticketService)
      : _pauseService(pauseService),
        _audioService(audioService),
        _playerSpawnService(playerSpawnService),
        _crystalService(crystalService),
        _ticketService(ticketService) {}

  // The hello, and the ticket balance on the panel for the view's lifetime.
  void PostStart() override;
  void Dispose() override { _disposed.EndActivities(); }

  // A hidden card with the upgrade's icon and name, waiting under the pool.
  Ref<meta::BoostCard> CreateBoostCard(const SurvivalBoost& boost);
  // Opens the panel, pausing the run unless it is paused already.
  void Show();
  // Puts the card on the panel.
  void ShowCard(meta::BoostCard& card);
  // Hides the panel and takes its cards back; when the panel had paused the run, it resumes with the hello and the
  // crystal count emptied.
  void CloseBoostPanel();

  bool IsOpen() const;
  const std::vector<Ref<meta::BoostCard>>& ActiveCards() const { return _activeCards; }
  const Asset<SoundClip>& BoostSound() const { return View->BoostSound; }

 protected:
  void OnShow() override;

 private:
  void PlayHello();

  ISurvivalPauseService& _pauseService;
  frame::IAudioService& _audioService;
  ISurvivalPlayerSpawnService& _playerSpawnService;
  ISurvivalCrystalService& _crystalService;
  frame::ITicketService& _ticketService;
  std::vector<Ref<meta::BoostCard>> _activeCards;
  // The close button's binding, made afresh at each showing.
  Lifetime _shown;
  Lifetime _disposed;
};

// One upgrade on its card: its buttons raise it, for free, a ticket or an advert.
class RuntimeBoostPresenter {
 public:
  RuntimeBoostPresenter(const SurvivalBoost& boost, std::string prefKey, meta::BoostCard& card,
                        frame::IAdvService& advService, ISurvivalCrystalService& crystalService,
                        frame::ITicketService& ticketService, SurvivalBoostService& survivalBoostService,
                        std::string meta);

  // Binds the card's buttons.
  void Init();
  // One level more, up to the highest: the counter empties, the target rises, the card shows it, and the service
  // tells everyone. Nothing at the highest level.
  void Upgrade();
  void OnClickTicket();
  void SwitchToReward();
  float GetBoost() const;
  int GetBoostLevel() const;

  meta::BoostCard& Card() const { return *_card; }
  const SurvivalBoost& Boost() const { return _boost; }

 private:
  const SurvivalBoost& _boost;
  // The event's name and the upgrade's key.
  std::string _prefKey;
  Ref<meta::BoostCard> _card;
  frame::IAdvService& _advService;
  ISurvivalCrystalService& _crystalService;
  frame::ITicketService& _ticketService;
  SurvivalBoostService& _survivalBoostService;
  // The event played.
  std::string _meta;
  Lifetime _buttons;
};

class SurvivalBoostService final : public Service, public ISurvivalBoostService {
 public:
  SurvivalBoostService(const ISurvivalLevelData& levelData, SurvivalBoostController& boostController,
                       ISurvivalCrystalService& crystalService, frame::IAdvService& advService,
                       frame::IAudioService& audioService, ISurvivalPlayerSpawnService& playerSpawnService,
                       frame::ITicketService& ticketService, SurvivalPrefsController& prefsController);
  ~SurvivalBoostService() override;

  // Makes a card for each of the hero's upgrades and opens the panel each time the count reaches the target.
  void Start() override;
  void Dispose() override;

  const Signal<>& OnChange() const override { return _onChange; }
  float GetBoost(std::string_view name) const override;
  int GetBoostLevel(std::string_view name) const override;

  // After an upgrade: the panel's other cards now cost an advert or a ticket, everyone hears, the counter goes once
  // everything is maxed, and the upgrade sounds.
  void OnCardUpdated();
  // Every upgrade at its highest level, or past it.
  bool IsAllUpgraded() const;
  // The presenter of the upgrade of that key, or none.
  RuntimeBoostPresenter* Find(std::string_view prefKey) const;
  // In the hero's list order.
  const std::vector<std::unique_ptr<RuntimeBoostPresenter>>& RuntimeBoosts() const { return _runtimeBoosts; }

 private:
  // At every change of the crystal count.
  void Show(int count);

  const ISurvivalLevelData& _levelData;
  SurvivalBoostController& _boostController;
  ISurvivalCrystalService& _crystalService;
  frame::IAdvService& _advService;
  frame::IAudioService& _audioService;
  ISurvivalPlayerSpawnService& _playerSpawnService;
  frame::ITicketService& _ticketService;
  std::vector<Ref<meta::BoostCard>> _cards;
  std::vector<std::unique_ptr<RuntimeBoostPresenter>> _runtimeBoosts;
  std::vector<RuntimeBoostPresenter*> _shuffled;
  // The event played.
  std::string _type;
  const std::vector<SurvivalBoost>* _boosts = nullptr;
  Signal<> _onChange;
  Subscription _disposed;
};

}  // namespace modes::survival
