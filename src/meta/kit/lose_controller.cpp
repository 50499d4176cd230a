/*
 * Runs the lose panel's buttons, bringing the advert and the ticket together on one command,
 * _revived. The ticket's click is bound once in Start, through a presenter with its own lifetime;
 * the other clicks and the alpha setting are bound at each showing and dropped at each hiding.
 * Restart goes round the command and reloads the scene.
 */
#include "meta/kit/lose_controller.h"

#include "engine/content/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "frame/adverts/adv_services.h"
#include "frame/services/tickets.h"
#include "frame/settings/graphic_settings.h"
#include "sandbox/inventory/widgets.h"
#include "sandbox/scene/hud_controllers.h"

namespace meta {

REGISTER_TYPE(LoseView);

void LoseView::Describe(Fields& fields) {
  REQUIRED_FIELD(Restart);
  FIELD(Continue);
  REQUIRED_FIELD(CanvasGroup);
  REQUIRED_FIELD(TicketWidget);
}

ReviveTicketPresenter::ReviveTicketPresenter(sandbox::ButtonWidget& view, frame::ITicketService& ticketService,
                                             const LoseController& loseController, Command<>& revive)
    : _ticketService(ticketService), _loseController(loseController), _revive(revive) {
  // With GetMeta "Survival" the purpose is "Revive:Survival"; the advert gets the bare "Survival".
  // The command runs only from the callback, so a click alone revives nobody.
  view.Button->Clicked().Subscribe(_disposable, [this] {
    // The meta is read now: the mode sets it as it starts, after the panel was made.
    _ticketService.TryUseTicket([this] { _revive.Execute(); },
                                std::string(LoseController::kRevivePurpose) + _loseController.GetMeta);
  });
}

LoseController::LoseController(frame::IUiSettingsService& settingsService, frame::IAdvService& advService,
                               frame::ITicketService& ticketService)
    : _settingsService(settingsService), _advService(advService), _ticketService(ticketService) {}

LoseController::~LoseController() = default;

void LoseController::Start() {
  // Made here and not in OnShow, so ending the showing's subscriptions leaves the ticket button
  // bound.
  _ticketPresenter = std::make_unique<ReviveTicketPresenter>(*View->TicketWidget, _ticketService, *this, _revived);
}

void LoseController::Dispose() {
  _revived.Dispose();
  // Null when the panel is disposed without having been started.
  if (_ticketPresenter) _ticketPresenter->Dispose();
  _disposable.EndActivities();
}

void LoseController::OnShow() {
  // Each showing binds afresh, so a panel shown twice answers a click once.
  _disposable.EndActivities();
  View->Restart->Clicked().Subscribe(_disposable, [this] { Restart(); });
  if (View->Continue) View->Continue->Clicked().Subscribe(_disposable, [this] { Continue(); });
  // Only the alpha changes here; the click bindings stay as they are.
  _settingsService.OnInvisibleButtons().Subscribe(
      _disposable, [this](bool invisible) { View->CanvasGroup->SetAlpha(invisible ? 0 : 1); });
}

void LoseController::Continue() {
  // The advert may pay after the scene has gone.
  _advService.RewardRequest(
      [self = Ref<LoseController>(this)] {
        // The reference is tested when the reward arrives, since the controller may be gone by
        // then.
        if (self) self->Revive();
      },
      GetMeta);
}

void LoseController::Restart() {
  World& world = World::Current();
  world.LoadScene(world.SceneName());
}

void LoseWindow::AddControllers() {
  AddController<sandbox::HomeController>();
  AddController<LoseController>();
}

}  // namespace meta
