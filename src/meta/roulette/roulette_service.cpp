/*
 * Runs the roulette from offer to prize. One task counts down and shows the button; a click on it
 * goes to Open, which freezes time and leaves only the two spin buttons in view. The controller
 * then runs the reel and reports through its signal, on which SwitchButtons changes the layout.
 * Taking the prize opens a portal, starts a delayed task that creates the object, and closes the
 * window. Open saves the time scale that Close gives back, so Close counts on Open having run.
 * Offer cycles live in their own lifetime because they are restarted; the rest lasts until
 * Dispose.
 */
#include "meta/roulette/roulette_service.h"

#include "characters/character.h"
#include "combat/weapon.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tween.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_box.h"
#include "frame/adverts/adv_services.h"
#include "frame/audio/audio_service.h"
#include "frame/data/catalogue_data.h"
#include "frame/effects/vfx_factory.h"
#include "frame/services/tickets.h"
#include "frame/services/time_services.h"
#include "frame/windows/window_messages.h"
#include "meta/roulette/roulette_button.h"
#include "meta/roulette/roulette_controller.h"
#include "meta/ticket/action_ticket_presenter.h"
#include "sandbox/inventory/widgets.h"
#include "world/objects/abstract_object.h"
#include "world/repository/factory.h"

namespace meta {

namespace {

constexpr std::string_view kPortal = "RoulettePortal";

Ref<RectBox> Box(sandbox::ButtonWidget& widget) { return widget.Self().Get<RectBox>(); }

}  // namespace

RouletteService::RouletteService(RouletteButtonController& rouletteButton, RouletteView& view,
                                 RouletteController& rouletteController, world::IMainFactory& mainFactory,
                                 world::IResourcesHolder& resourcesHolder, Camera& camera,
                                 frame::IVFXFactory& vfxFactory, frame::IAudioService& audioService,
                                 frame::ITimeScaleService& timeScaleService,
                                 frame::ISandboxAdvService& sandboxAdvService, frame::ITicketService& ticketService)
    : _rouletteButton(&rouletteButton),
      _view(&view),
      _rouletteController(&rouletteController),
      _mainFactory(mainFactory),
      _resourcesHolder(resourcesHolder),
      _camera(&camera),
      _vfxFactory(vfxFactory),
      _audioService(audioService),
      _timeScaleService(timeScaleService),
      _sandboxAdvService(sandboxAdvService),
      _ticketService(ticketService) {}

// Defined here because the header only declares ActionTicketPresenter, and destroying the
// unique_ptr members needs the full type.
RouletteService::~RouletteService() = default;

void RouletteService::Start() {
  _rouletteButton->OnOpen().Subscribe(_cancellationTokenSource, [this] { Open(); });
  // Without focus the countdown holds its value: 45 seconds left are still 45 when focus returns.
  _rouletteButton->OnFocusChanged().Subscribe(_cancellationTokenSource,
                                              [this](bool inFocus) { _canUpdateTimer = inFocus; });
  _rouletteController->OnButtonsSwitchState().Subscribe(_cancellationTokenSource,
                                                        [this](bool active) { SwitchButtons(active); });
  // With nothing to win, the roulette is never offered.
  if (_rouletteController->HasPrizes()) RestartTimer();
  _view->CloseButton->Clicked().Subscribe(_cancellationTokenSource, [this] { Close(); });
  _view->RewardSpinButton->Button->Clicked().Subscribe(_cancellationTokenSource, [this] { SpinForAdvert(); });
  _view->TakeButton->Button->Clicked().Subscribe(_cancellationTokenSource, [this] { TakeForAdvert(); });
  _takePresenter = std::make_unique<ActionTicketPresenter>(
      *_view->TicketTake, _ticketService, [this] { Take(); }, "Roulette:Take");
  // The presenter asks this before it touches a ticket, so a click while the reel runs, or before
  // any spin has finished, costs nothing.
  _takePresenter->SetCondition([this] { return HasPrize(); });
  _spinPresenter = std::make_unique<ActionTicketPresenter>(
      *_view->TicketSpin, _ticketService, [this] { _rouletteController->Spin(kFillers); }, "Roulette:Spin");
  _spinPresenter->SetCondition([this] { return !_rouletteController->IsSpinning(); });
  // Must be read before the first SwitchButtons(false), which sets the across offset to 0; read
  // later, the centred place would be taken for the home place.
  _initRewardSpinButtonPos = Box(*_view->RewardSpinButton)->Offset();
}

void RouletteService::RestartTimer() {
  // The old cycle ends first. Two running together would both subtract from _currentTimer, and the
  // 120 seconds would pass in 60.
  _openTimerToken.EndActivities();
  _openTimerToken.Run(OfferCycles());
}

Task<> RouletteService::OfferCycles() {
  for (;;) {
    _currentTimer = TIMER_DURATION;
    // Real time is used, so the time scale does not stretch the wait; _canUpdateTimer alone holds
    // it.
    while (_currentTimer >= 0) {
      co_await NextFrame();
      if (_canUpdateTimer) _currentTimer -= Time().Delta(TimeBase::Real);
    }
    _rouletteButton->Show();
    for (float offered = 0; !_rouletteWasOpened && offered < kOfferSeconds;) {
      co_await NextFrame();
      offered += Time().Delta(TimeBase::Real);
    }
    // Cleared so that the next offer does not end at once. After an opening the loop goes round
    // and sets the timer to 120, where it stays, since Open has stopped the count; Close then
    // replaces this cycle with a new one.
    _rouletteWasOpened = false;
    _rouletteButton->Hide();
  }
}

void RouletteService::Open() {
  // Hides everything and centres the spin buttons; the last two calls below bring back just those
  // two, as there is no prize to take yet.
  SwitchButtons(false);
  _canUpdateTimer = false;
  _rouletteController->Shuffle();
  _rouletteController->OnOpen();
  _sandboxAdvService.PauseAdv();
  _rouletteWasOpened = true;
  // Saved before the change to 0 is asked for; otherwise Close could restore a frozen scale.
  _timescale = _timeScaleService.TimeScale().Value();
  _timeScaleService.SmoothScaleChange(0);
  _view->RewardSpinButton->Self().SetActive(true);
  _spinPresenter->Show();
}

// Active lays out the full set with the spin buttons at their own places; inactive hides the set
// and centres the spin buttons for the next time they are shown. An advert spin button at (-200,
// 40) goes to (0, 40) and later back to (-200, 40).
void RouletteService::SwitchButtons(bool active) {
  _view->RewardSpinButton->Self().SetActive(active);
  _view->TakeButton->Self().SetActive(active);
  if (_view->OpenShop) _view->OpenShop->Self().SetActive(active);
  const Ref<RectBox> spin = Box(*_view->RewardSpinButton);
  if (active) {
    _takePresenter->Show();
    _spinPresenter->Show();
    _spinPresenter->ReturnFromCenter();
    if (spin) spin->SetOffset(_initRewardSpinButtonPos);
  } else {
    _takePresenter->Hide();
    _spinPresenter->Hide();
    _spinPresenter->MoveToCenter();
    if (spin) spin->SetOffset({0, spin->Offset().y});
  }
}

// LastDrop speaks of the last finished spin, so the spinning test keeps an earlier prize from
// being taken while the reel moves again.
bool RouletteService::HasPrize() const {
  return !_rouletteController->IsSpinning() && _rouletteController->LastDrop() != nullptr;
}

void RouletteService::SpinForAdvert() {
  if (_rouletteController->IsSpinning()) return;
  _sandboxAdvService.RewardRequest(
      [this] {
        _sandboxAdvService.PauseAdv();
        _rouletteController->Spin(kFillers);
      },
      "Roulette:Spin");
}

void RouletteService::TakeForAdvert() {
  // Nothing to take before a spin has stopped, and nothing is asked for it.
  if (!HasPrize()) return;
  _sandboxAdvService.RewardRequest([this] { Take(); }, "Roulette:Take");
}

void RouletteService::Take() {
  // Asked again because the advert's reward arrives later than the click that passed the same
  // test.
  if (!HasPrize()) return;
  // Above the middle of the screen on the play plane, so that the portal opens in sight under a camera that looks
  // down on the yard; a camera that never meets the plane takes the point a step in front of it.
  const Vec2 centre = _camera->ViewportSize() * 0.5f;
  const Ray ray = _camera->ScreenRay(centre);
  Vec3 at = _camera->PointOnPlane(centre).value_or(ray.At(1)) + Vec3(0, 1.5f, 0);
  // Applies to both ways of finding the point, so the fallback on the ray also ends at depth 0.
  at.z = 0;
  Ref<ParticleSystem> portal;
  // The portal is only decoration: if no particle is to be had, the sound and the prize still
  // follow.
  if (_vfxFactory.TryGetParticle(kPortal, portal)) {
    portal->Self().SetPosition(at);
    portal->Self().SetLocalScale(Vec3(0));
    portal->Play();
    // Grows for 0.6 s, holds for 0.6 s and shrinks for 0.6 s, so the particle goes back to the
    // factory after 1.8 s, under the key it was taken with.
    Sequence grow(portal->Self());
    grow.Append(ScaleTo(portal->Self(), Vec3(0.5f), 0.6f))
        .AppendInterval(0.6f)
        .Append(ScaleTo(portal->Self(), Vec3(0), 0.6f))
        .AppendCallback([this, portal] {
          if (portal) _vfxFactory.Release(kPortal, portal);
        });
  }
  if (_view->PortalSound) _audioService.PlayOneShot(_view->PortalSound, at, 1.f);
  // Run in the long lifetime, not in _openTimerToken: Close restarts the timer and would end the
  // task before the prize appears.
  _cancellationTokenSource.Run(CreatePrize(at));
  Close();
}

Task<> RouletteService::CreatePrize(Vec3 at) {
  // Read before the wait, because opening the roulette again clears the last drop. The wait is as
  // long as the portal's growth, so the prize comes out of a fully open one.
  const RouletteItem prize = _rouletteController->LastDrop();
  co_await Delay(0.6f);
  if (!prize) co_return;
  const std::string& id = prize->ObjectData().FactoryId;
  // The catalogues are tried in order and the first that knows the id decides the type created.
  // Only a character needs more work: a random side to face, set on its root, its body and its
  // target rotation alike so that they agree, and its colliders enabled.
  if (_resourcesHolder.Characters().contains(id)) {
    if (const Ref<cast::Character> character = _mainFactory.Create<cast::Character>(id, at, Quat{})) {
      const Quat facing = LookRotation(Random().Range(0, 2) == 1 ? kRight : -kRight);
      character->Self().SetRotation(facing);
      character->Body().SetRotation(facing);
      character->TargetRotation = facing;
      character->EnableColliders();
    }
  } else if (_resourcesHolder.Weapons().contains(id)) {
    _mainFactory.Create<cast::Weapon>(id, at, Quat{});
  } else if (_resourcesHolder.AbstractObjects().contains(id)) {
    _mainFactory.Create<world::AbstractObject>(id, at, Quat{});
  }
}

// Undoes Open: the count may run again, adverts restart and the saved time scale returns. The next
// offer is a whole countdown away, whatever was left before.
void RouletteService::Close() {
  _canUpdateTimer = true;
  _rouletteWasOpened = false;
  frame::BackWindow();
  _sandboxAdvService.RestartAdv();
  _timeScaleService.SmoothScaleChange(_timescale);
  if (_rouletteController->HasPrizes()) RestartTimer();
}

void RouletteService::Dispose() {
  // The presenters' destructors end their click subscriptions. Ending the last lifetime also drops
  // a prize still waiting for its delay.
  _takePresenter.reset();
  _spinPresenter.reset();
  _openTimerToken.EndActivities();
  _cancellationTokenSource.EndActivities();
}

}  // namespace meta
