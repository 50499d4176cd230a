/*
 * Sets up the speed panel and the advert window on a separate canvas, and gives the advert service
 * its interval from a data asset once the scope is built.
 */
#include "app/speed_and_advert_installer.h"

#include "engine/content/fields.h"
#include "frame/adverts/adv_provider.h"
#include "frame/adverts/adv_services.h"
#include "frame/adverts/adv_window.h"
#include "frame/services/time_services.h"
#include "frame/settings/graphic_settings.h"
#include "frame/speed/time_scale_controller.h"
#include "frame/windows/register_ui.h"

namespace app {

using namespace frame;

REGISTER_TYPE(SandboxAdvData);
REGISTER_TYPE(SpeedAndAdvertInstaller);

void SandboxAdvData::Describe(engine::Fields& fields) {
  FIELD(Interval);
  // Zero fails as well as negative values, since it would leave no wait at all between adverts;
  // the default of 100 passes.
  fields.Check(Interval > 0, "the interval between adverts must be positive");
}

void SpeedAndAdvertInstaller::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(_canvas);
  REQUIRED_FIELD(_timeScaleView);
  REQUIRED_FIELD(_advView);
  REQUIRED_FIELD(_advData);
}

void SpeedAndAdvertInstaller::Install(engine::ScopeBuilder& builder) {
  const Ref<SceneObject> canvas = _canvas.Instantiate();
  canvas->SetName("SpeedCanvas");
  RegisterUiView<TimeScaleController, TimeScaleView>(builder, _timeScaleView, canvas);
  RegisterAdvWindow(builder, _advView, canvas);
  builder.Add<SandboxAdvService, ISandboxAdvService>();
  // The service can be reached only after the scope is built. The interval is copied into the
  // callback now, so the callback does not depend on the installer still being there.
  builder.OnBuilt(
      [interval = _advData->Interval](engine::Scope& scope) { scope.Get<SandboxAdvService>()._advTimer = interval; });
}

}  // namespace app
