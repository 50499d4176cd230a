#pragma once

// The lose panel every mode opens over its HUD when the player loses: go on with the same attempt for a rewarded
// advert or a ticket, or start the stage again. Both ways of going on fire Revived, and the mode brings its hero back
// (the panel counts nothing). The mode names itself in GetMeta, which becomes the advert's placement and, after
// "Revive:", the ticket's purpose.
//
//   lose.GetMeta = "Survival";
//   lose.Revived().Subscribe(*this, [this] { Revive(); });
//   frame::OpenWindow<LoseWindow>();

#include <memory>
#include <string>

#include "engine/reactive/command.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/ui_state.h"
#include "frame/windows/window_base.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine
namespace frame {
class IAdvService;
class ITicketService;
class IUiSettingsService;
}  // namespace frame
namespace sandbox {
class ButtonWidget;
}

namespace meta {

using namespace engine;

class LoseView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::Button> Restart;
  // The advert's way on; a panel may go without it.
  Ref<engine::Button> Continue;
  // Its alpha follows the invisible-buttons setting.
  Ref<engine::CanvasGroup> CanvasGroup;
  Ref<sandbox::ButtonWidget> TicketWidget;
};

class LoseController;

// The ticket's way on: a click spends one ticket on a revive, for the purpose "Revive:" and the meta of that moment.
class ReviveTicketPresenter {
 public:
  ReviveTicketPresenter(sandbox::ButtonWidget& view, frame::ITicketService& ticketService,
                        const LoseController& loseController, Command<>& revive);
  ~ReviveTicketPresenter() { Dispose(); }

  void Dispose() { _disposable.EndActivities(); }

 private:
  frame::ITicketService& _ticketService;
  const LoseController& _loseController;
  Command<>& _revive;
  Lifetime _disposable;
};

class LoseController final : public frame::UiController<LoseView> {
 public:
  static constexpr std::string_view kRevivePurpose = "Revive:";

  LoseController(frame::IUiSettingsService& settingsService, frame::IAdvService& advService,
                 frame::ITicketService& ticketService);
  ~LoseController() override;

  void Start() override;
  void Dispose() override;

  // Once for every paid way on.
  const Command<>& Revived() const { return _revived; }
  // The advert: Revive once it has paid.
  void Continue();
  void Revive() { _revived.Execute(); }
  // Loads the scene that is up again, by its name and without telling the scene loader.
  void Restart();

  // The mode's name for adverts and tickets, set by the mode as it starts.
  std::string GetMeta;

 protected:
  void OnShow() override;
  void OnHide() override { _disposable.EndActivities(); }

 private:
  frame::IUiSettingsService& _settingsService;
  frame::IAdvService& _advService;
  frame::ITicketService& _ticketService;
  Command<> _revived;
  std::unique_ptr<ReviveTicketPresenter> _ticketPresenter;
  // What one showing of the panel subscribed.
  Lifetime _disposable;
};

// The shared lose window: a pop-up over the HUD with the mode's home button and the lose panel. The scene registers
// its home button's controller as a sandbox::HomeController. Each mode opens a type of its own derived from it
// (`LoseSurvivalWindow`, ...), all named "LoseWindow".
class LoseWindow : public frame::WindowBase, public frame::IPopUp {
 public:
  static constexpr std::string_view kName = "LoseWindow";
  std::string Name() const override { return std::string(kName); }

 protected:
  void AddControllers() override;
};

}  // namespace meta
