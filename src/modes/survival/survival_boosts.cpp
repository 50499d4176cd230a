/*
 * Turns collected crystals into upgrades of the hero. The service builds one card and one
 * presenter for each upgrade the hero lists, then watches the crystal count and, when a target is
 * reached, has the controller open the panel with a random few of them. A button on a card leads
 * to the presenter's Upgrade, which stores the new level and reports back to the service, and the
 * service changes the prices, emits the change and plays the sound. Levels live only in the
 * preferences, so every reader sees a new one as soon as it is written.
 */
#include "modes/survival/survival_boosts.h"

#include <algorithm>

#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/math/random.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "frame/adverts/adv_services.h"
#include "frame/audio/audio_service.h"
#include "frame/services/tickets.h"
#include "frame/utils/reactive_utils.h"
#include "meta/kit/boost_card.h"
#include "modes/survival/survival_crystals.h"
#include "modes/survival/survival_hero.h"
#include "modes/survival/survival_level.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_prefs_controller.h"
#include "modes/survival/survival_services.h"
#include "sandbox/inventory/widgets.h"

namespace modes::survival {

REGISTER_TYPE(SurvivalBoostView);

namespace {
constexpr float kHelloVolume = 0.5f;
constexpr float kBoostVolume = 1;
// Cards on one panel.
constexpr size_t kOffered = 3;
constexpr std::string_view kPowerupPlacement = "Powerup:";
}  // namespace

// The two clips are optional, and the code that plays them tests them first; the other fields are
// used without a test.
void SurvivalBoostView::Describe(Fields& fields) {
  REQUIRED_FIELD(Panel);
  REQUIRED_FIELD(Layout);
  REQUIRED_FIELD(CardsPool);
  REQUIRED_FIELD(Close);
  REQUIRED_FIELD(Prefab);
  FIELD(HelloClip);
  FIELD(BoostSound);
  REQUIRED_FIELD(TicketCount);
}

void SurvivalBoostController::PostStart() {
  PlayHello();
  frame::ReactiveUtils::SubscribeToText(_disposed, _ticketService.TicketCountChanged(), *View->TicketCount);
}

void SurvivalBoostController::OnShow() {
  // Dropping the previous showing's binding first keeps one press of the button from closing the
  // panel twice.
  _shown.EndActivities();
  View->Close->Clicked().Subscribe(_shown, [this] { CloseBoostPanel(); });
  View->Panel->SetActive(false);
}

// The card starts inactive under the pool; ShowCard and CloseBoostPanel then move this same card
// back and forth, so it is made once a run.
Ref<meta::BoostCard> SurvivalBoostController::CreateBoostCard(const SurvivalBoost& boost) {
  const Ref<meta::BoostCard> card = View->Prefab.Instantiate<meta::BoostCard>({.Parent = View->CardsPool});
  card->Icon->SetGlyph(boost.Image);
  card->Name->SetValue(boost.Name);
  // A check for each level: a stat of three levels shows three.
  card->KeepChecks(boost.MaxLevel);
  if (card->Checks() != boost.MaxLevel) {
    LogWarning("the upgrade card has {} checks for the {} levels of {}", card->Checks(), boost.MaxLevel, boost.Name);
  }
  card->Self().SetActive(false);
  return card;
}

void SurvivalBoostController::Show() {
  View->Panel->SetActive(true);
  // Pause(false) both pauses and resumes, so the status must be read before each call: here it
  // runs only when the run is going, in CloseBoostPanel only when it is paused.
  if (!_pauseService.PauseStatus()) _pauseService.Pause(false);
}

void SurvivalBoostController::ShowCard(meta::BoostCard& card) {
  _activeCards.emplace_back(&card);
  card.Self().SetParent(View->Layout, Keep::LocalPose);
  card.Self().SetActive(true);
}

bool SurvivalBoostController::IsOpen() const { return View->Panel->IsActiveSelf(); }

void SurvivalBoostController::CloseBoostPanel() {
  View->Panel->SetActive(false);
  // The cards always go back, so that the next panel shows only its own.
  for (const Ref<meta::BoostCard>& card : _activeCards) {
    if (!card) continue;
    card->Self().SetParent(View->CardsPool, Keep::LocalPose);
    card->Self().SetActive(false);
  }
  _activeCards.clear();
  // With the run not paused there is nothing to resume, so the hello is skipped and the crystals
  // are kept.
  if (!_pauseService.PauseStatus()) return;
  _pauseService.Pause(false);
  PlayHello();
  // The panel is already hidden here, so IsOpen no longer holds Show back; its test for a count of
  // zero or less keeps the emptied counter from opening the panel again.
  _crystalService.RemoveCrystals();
}

void SurvivalBoostController::PlayHello() {
  const Ref<SurvivalPlayerScope> hero = _playerSpawnService.Player();
  if (View->HelloClip && hero) _audioService.PlayOneShot(View->HelloClip, hero->Self().Position(), kHelloVolume);
}

RuntimeBoostPresenter::RuntimeBoostPresenter(const SurvivalBoost& boost, std::string prefKey, meta::BoostCard& card,
                                             frame::IAdvService& advService, ISurvivalCrystalService& crystalService,
                                             frame::ITicketService& ticketService,
                                             SurvivalBoostService& survivalBoostService, std::string meta)
    : _boost(boost),
      _prefKey(std::move(prefKey)),
      _card(&card),
      _advService(advService),
      _crystalService(crystalService),
      _ticketService(ticketService),
      _survivalBoostService(survivalBoostService),
      _meta(std::move(meta)) {}

void RuntimeBoostPresenter::Init() {
  _card->FreeButton->Clicked().Subscribe(_buttons, [this] { Upgrade(); });
  if (_card->Ticket) _card->Ticket->Button->Clicked().Subscribe(_buttons, [this] { OnClickTicket(); });
  _card->RewardButton->Clicked().Subscribe(_buttons, [this] {
    // The advert may pay after the scene has gone, and with it this presenter.
    _advService.RewardRequest(
        [service = Ref<SurvivalBoostService>(&_survivalBoostService), key = _boost.PrefKey] {
          if (RuntimeBoostPresenter* presenter = service ? service->Find(key) : nullptr) presenter->Upgrade();
        },
        std::string(kPowerupPlacement) + _meta + ":" + _boost.Name);
  });
}

void RuntimeBoostPresenter::OnClickTicket() {
  _ticketService.TryUseTicket([this] { Upgrade(); }, _meta + ":" + _boost.Name);
}

void RuntimeBoostPresenter::Upgrade() {
  const int level = GetBoostLevel();
  // A reward can arrive after the upgrade has reached its top by another way; it then changes
  // nothing and leaves the crystals alone.
  if (level >= _boost.MaxLevel) return;
  _crystalService.RemoveCrystals();
  _crystalService.Up();
  // The level must be stored before OnCardUpdated, because the listeners of the change and the
  // test for everything being maxed both read it back from the preferences.
  Prefs().SetInt(_prefKey, level + 1);
  _card->SetFillAmount(level + 1);
  _survivalBoostService.OnCardUpdated();
}

void RuntimeBoostPresenter::SwitchToReward() { _card->SwitchToReward(); }

// With a step of 0.1 and a stored level of 3 this gives 1.3; at level 0 it gives 1, which leaves
// the value it multiplies unchanged.
float RuntimeBoostPresenter::GetBoost() const { return 1 + _boost.BoostPerLevel * static_cast<float>(GetBoostLevel()); }

int RuntimeBoostPresenter::GetBoostLevel() const { return Prefs().GetInt(_prefKey, 0); }

SurvivalBoostService::SurvivalBoostService(const ISurvivalLevelData& levelData,
                                           SurvivalBoostController& boostController,
                                           ISurvivalCrystalService& crystalService, frame::IAdvService& advService,
                                           frame::IAudioService& audioService,
                                           ISurvivalPlayerSpawnService& playerSpawnService,
                                           frame::ITicketService& ticketService,
                                           SurvivalPrefsController& prefsController)
    : _levelData(levelData),
      _boostController(boostController),
      _crystalService(crystalService),
      _advService(advService),
      _audioService(audioService),
      _playerSpawnService(playerSpawnService),
      _ticketService(ticketService),
      _type(prefsController.CurrentEvent()) {}

SurvivalBoostService::~SurvivalBoostService() = default;

void SurvivalBoostService::Start() {
  // The data asset is refused at load without a hero for every survival event.
  _boosts = &FindByName(_levelData.PlayerData, _type)->Boosts;
  // Each presenter keeps a reference to its element of this list, so the list must neither be
  // resized nor go away while the presenters live.
  for (const SurvivalBoost& boost : *_boosts) {
    const Ref<meta::BoostCard> card = _boostController.CreateBoostCard(boost);
    const std::string key = _type + boost.PrefKey;
    card->SetFillAmount(Prefs().GetInt(key, 0));
    _cards.push_back(card);
    auto presenter = std::make_unique<RuntimeBoostPresenter>(boost, key, *card, _advService, _crystalService,
                                                             _ticketService, *this, _type);
    presenter->Init();
    _runtimeBoosts.push_back(std::move(presenter));
  }
  // Subscribed only once the presenters exist: IsAllUpgraded is true for an empty list, and Show
  // would then hide the counter and end the subscription.
  _disposed = _crystalService.CrystalsCount().Subscribe([this](int count) { Show(count); });
  // A run that begins with everything maxed hides the counter without waiting for a crystal.
  if (IsAllUpgraded()) _crystalService.Hide();
}

void SurvivalBoostService::Dispose() {
  _disposed.Dispose();
  _onChange.Dispose();
}

RuntimeBoostPresenter* SurvivalBoostService::Find(std::string_view prefKey) const {
  for (const std::unique_ptr<RuntimeBoostPresenter>& presenter : _runtimeBoosts) {
    if (presenter->Boost().PrefKey == prefKey) return presenter.get();
  }
  return nullptr;
}

float SurvivalBoostService::GetBoost(std::string_view name) const {
  const RuntimeBoostPresenter* presenter = Find(name);
  return presenter ? presenter->GetBoost() : 1;
}

int SurvivalBoostService::GetBoostLevel(std::string_view name) const {
  const RuntimeBoostPresenter* presenter = Find(name);
  return presenter ? presenter->GetBoostLevel() : 0;
}

// Also true for a hero with no upgrades at all, whose counter is therefore hidden.
bool SurvivalBoostService::IsAllUpgraded() const {
  // Each at its top, not the levels summed: a level stored past a top that the designers have since lowered must not
  // make up for another upgrade still below its own.
  return std::ranges::all_of(_runtimeBoosts, [](const std::unique_ptr<RuntimeBoostPresenter>& presenter) {
    return presenter->GetBoostLevel() >= presenter->Boost().MaxLevel;
  });
}

void SurvivalBoostService::Show(int count) {
  if (IsAllUpgraded()) {
    _crystalService.Hide();
    _disposed.Dispose();
    return;
  }
  const int target = _crystalService.TargetCount().Value();
  // The zero target is tested first because the remainder by it is undefined. With a target of 10,
  // counts of 10 and 20 pass and 13 does not; a count of 0 would pass the remainder test, so it is
  // refused separately.
  if (target == 0 || count <= 0 || count % target != 0) return;
  // Crystals that come while the panel is up add no second set of cards.
  if (_boostController.IsOpen()) return;
  _boostController.Show();
  std::vector<std::pair<float, RuntimeBoostPresenter*>> drawn;
  for (const std::unique_ptr<RuntimeBoostPresenter>& presenter : _runtimeBoosts) {
    // Each upgrade below its top gets a random number, and sorting by that number shuffles them.
    // An upgrade appears once, so a panel never offers the same one twice.
    if (presenter->GetBoostLevel() < presenter->Boost().MaxLevel) drawn.emplace_back(Random().Value(), presenter.get());
  }
  // Only the random number is compared, so the presenters' addresses never affect the order.
  std::ranges::sort(drawn, {}, &std::pair<float, RuntimeBoostPresenter*>::first);
  _shuffled.clear();
  for (const auto& [_, presenter] : drawn) _shuffled.push_back(presenter);
  // With two upgrades left below their top the panel shows two cards.
  for (size_t i = 0; i < std::min(kOffered, _shuffled.size()); ++i) {
    // An earlier upgrade switched every card to its paid buttons, so each offered card is made
    // free again before it is shown.
    _shuffled[i]->Card().SwitchToFree();
    _boostController.ShowCard(_shuffled[i]->Card());
  }
}

void SurvivalBoostService::OnCardUpdated() {
  // This covers the cards in the pool and the one just raised too, so a second level of the same
  // upgrade on this panel is also paid for.
  for (const std::unique_ptr<RuntimeBoostPresenter>& presenter : _runtimeBoosts) presenter->SwitchToReward();
  _onChange.Emit();
  if (IsAllUpgraded()) _crystalService.Hide();
  const Ref<SurvivalPlayerScope> hero = _playerSpawnService.Player();
  if (_boostController.BoostSound() && hero) {
    _audioService.PlayOneShot(_boostController.BoostSound(), hero->Self().Position(), kBoostVolume);
  }
}

}  // namespace modes::survival
