#pragma once

// The roulette offer in the sandbox: after two minutes of play with nothing over the HUD the roulette button slides
// in for half a minute. Opened, the roulette freezes the yard; a spin costs an advert or a ticket, and so does taking
// what it stopped on, which then drops into the yard through a portal.

#include <memory>

#include "engine/container/scope.h"
#include "engine/math/math.h"
#include "engine/tasks/task.h"

namespace engine {
class Camera;
}
namespace frame {
class IAudioService;
class ISandboxAdvService;
class ITicketService;
class ITimeScaleService;
class IVFXFactory;
}  // namespace frame
namespace world {
class IMainFactory;
class IResourcesHolder;
}  // namespace world

namespace meta {

using namespace engine;
class ActionTicketPresenter;
class RouletteButtonController;
class RouletteController;
class RouletteView;

class RouletteService final : public Service {
 public:
  static constexpr float TIMER_DURATION = 120;
  // How long the button stays offered, in real seconds.
  static constexpr float kOfferSeconds = 30;
  static constexpr int kFillers = 20;

  RouletteService(RouletteButtonController& rouletteButton, RouletteView& view, RouletteController& rouletteController,
                  world::IMainFactory& mainFactory, world::IResourcesHolder& resourcesHolder, Camera& camera,
                  frame::IVFXFactory& vfxFactory, frame::IAudioService& audioService,
                  frame::ITimeScaleService& timeScaleService, frame::ISandboxAdvService& sandboxAdvService,
                  frame::ITicketService& ticketService);
  ~RouletteService() override;

  void Start() override;
  void Dispose() override;

  // Real seconds left before the next offer.
  float CurrentTimer() const { return _currentTimer; }

 private:
  void RestartTimer();
  Task<> OfferCycles();
  void Open();
  void SwitchButtons(bool active);
  void SpinForAdvert();
  void TakeForAdvert();
  void Take();
  Task<> CreatePrize(Vec3 at);
  void Close();
  bool HasPrize() const;

  Ref<RouletteButtonController> _rouletteButton;
  Ref<RouletteView> _view;
  Ref<RouletteController> _rouletteController;
  world::IMainFactory& _mainFactory;
  world::IResourcesHolder& _resourcesHolder;
  Ref<Camera> _camera;
  frame::IVFXFactory& _vfxFactory;
  frame::IAudioService& _audioService;
  frame::ITimeScaleService& _timeScaleService;
  frame::ISandboxAdvService& _sandboxAdvService;
  frame::ITicketService& _ticketService;

  Lifetime _cancellationTokenSource;
  bool _rouletteWasOpened = false;
  float _timescale = 1;
  std::unique_ptr<ActionTicketPresenter> _takePresenter;
  std::unique_ptr<ActionTicketPresenter> _spinPresenter;
  Lifetime _openTimerToken;
  bool _canUpdateTimer = true;
  float _currentTimer = TIMER_DURATION;
  Vec2 _initRewardSpinButtonPos;
};

}  // namespace meta
