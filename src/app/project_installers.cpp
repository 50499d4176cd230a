/*
 * Fills the project's scope with what lasts for the whole run: services, data and the project's
 * windows controller. Describe takes the content fields in, and Install passes them to the
 * builder. Several services are registered with an interface beside their class, so that users can
 * depend on the interface alone.
 */
#include "app/project_installers.h"

#include "engine/content/fields.h"
#include "frame/adverts/ad_mediator.h"
#include "frame/adverts/adv_provider.h"
#include "frame/adverts/adv_services.h"
#include "frame/data/events_data.h"
#include "frame/data/level_data.h"
#include "frame/data/tuning_data.h"
#include "frame/events/event_element_controller.h"
#include "frame/prefs/player_prefs.h"
#include "frame/services/analytics.h"
#include "frame/services/progression.h"
#include "frame/services/scene_loader.h"
#include "frame/services/tickets.h"
#include "frame/services/time_services.h"
#include "frame/settings/game_setting.h"
#include "frame/settings/graphic_settings.h"
#include "frame/windows/register_ui.h"

namespace app {

using namespace frame;

REGISTER_TYPE(ProjectInstaller);
REGISTER_TYPE(AdvInstaller);
REGISTER_TYPE(TicketsInstaller);
REGISTER_TYPE(ProjectUiInstaller);
REGISTER_TYPE(ScriptableProjectInstaller);

void ProjectInstaller::Describe(Fields& fields) {
  REQUIRED_FIELD(_graphicSettings);
  REQUIRED_FIELD(_levelsData);
  FIELD(_gameSettings);
  REQUIRED_FIELD(_chargeWeaponsData);
  REQUIRED_FIELD(_eventsData);
  // These two checks refuse empty lists, from which Install would otherwise build
  // GraphicSettingsService and LevelSelector.
  fields.Check(!_graphicSettings.empty(), "there must be a graphics preset");
  fields.Check(!_levelsData.empty(), "there must be a level pack");
}

void ProjectInstaller::Install(ScopeBuilder& builder) {
  // What lives for the whole run: the analytics file, the online services, the focus and the advert stand-in.
  builder.Add<Analytics>();
  builder.Add<OnlineServices>();
  builder.Add<AppFocus>();
  builder.Add<AdMediator>();
  builder.Add<ProjectAdvService, IAdvService>();
  builder.Add<PauseService, IPauseService>();
  builder.Add<TimeScaleService, ITimeScaleService>();
  builder.Add<ProjectInitialize>();
  builder.Add<UiSettingsService, IUiSettingsService>();
  builder.Add<InGamePrefs, IInGamePrefs>();
  // Unlike the other lists, _gameSettings is not a required field, so the manager may get an empty
  // one.
  builder.Add<SettingsManager, ISettingsManager>(_gameSettings);
  builder.Add<GraphicSettingsService, IGraphicSettingsService>(_graphicSettings);
  builder.AddAsset(_eventsData);
  builder.Add<EventsService, IEventsService>();
  builder.Add<ProgressionService>();
  builder.Add<SceneLoaderService, ISceneLoaderService>();
  builder.Add<LevelSelector>(_levelsData);
  builder.AddAsset(_chargeWeaponsData);
  builder.Add<AnalyticsService>();
}

void AdvInstaller::Describe(Fields& fields) {
  FIELD(_advTestMode);
  REQUIRED_FIELD(_card);
}

void AdvInstaller::Install(ScopeBuilder& builder) {
  // Test mode registers the mock and returns early, so the card below is not made. Either way
  // exactly one IAdvProvider is added here.
  if (_advTestMode) {
    builder.Add<MockAdvProvider, IAdvProvider>();
    return;
  }
  // The callback takes its own copy of _card, since it runs after Install has returned; the card
  // is made that late because InjectTree needs the built scope.
  builder.Add<MediatorAdvProvider, IAdvProvider>();
  // Kept across scenes by its canvas, as the network's own overlay would be.
  builder.OnBuilt([card = _card](Scope& scope) { scope.InjectTree(*card.Instantiate()); });
}

void TicketsInstaller::Install(ScopeBuilder& builder) { builder.Add<TicketService, ITicketService>(); }

void ProjectUiInstaller::Describe(Fields& fields) { REQUIRED_FIELD(_canvas); }

void ProjectUiInstaller::Install(ScopeBuilder& builder) {
  const Ref<SceneObject> canvas = _canvas.Instantiate();
  canvas->SetName("ProjectCanvas");
  // Without this the canvas would go with the scene it was made in, while the project's windows
  // controller still uses it.
  canvas->KeepAcrossScenes();
  frame::RegisterWindowsController(builder, frame::UiScope::Project, canvas);
}

}  // namespace app
