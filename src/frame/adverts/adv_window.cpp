#include "frame/adverts/adv_window.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/reactive/message_bus.h"
#include "engine/tasks/task.h"
#include "engine/ui/text.h"
#include "frame/adverts/adv_provider.h"
#include "frame/data/tuning_data.h"
#include "frame/windows/register_ui.h"
#include "frame/windows/window_messages.h"

namespace frame {

REGISTER_TYPE(AdvView);

void AdvView::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(Text);
  FIELD(Image);
}

void AdvController::Start() {
  engine::Bus().Subscribe<MessageHideAd>(*this, [](const MessageHideAd&) { BackWindow(UiScope::Local); });
}

void AdvController::OnShow() {
  _countdown.EndActivities();
  _text = _words.GetText();
  _counting = _countdown.Run(Count());
}

// In real time, so that it runs while the provider has the game paused; it never shows 0.
engine::Task<> AdvController::Count() {
  const Ref<AdvView> view = View;
  float elapsed = 0;
  while (view) {
    const float value = engine::LerpUnclamped(kFrom, 0.01f, std::min(elapsed / kSeconds, 1.0f));
    view->Text->SetValue(fmt::format("{}\n{}", _text, static_cast<int>(std::ceil(value))));
    if (elapsed >= kSeconds) break;
    co_await engine::NextFrame();
    elapsed += engine::Time().Delta(engine::TimeBase::Real);
  }
  // A view destroyed on the way ends the countdown without a word.
  if (view) engine::Bus().Publish(MessageShowAdReady{});
}

void RegisterAdvWindow(engine::ScopeBuilder& builder, const engine::Template& view, Ref<SceneObject> canvas) {
  RegisterUiView<AdvController, AdvView>(builder, view, canvas);
  RegisterWindow<AdvWindow>(builder);
}

}  // namespace frame
