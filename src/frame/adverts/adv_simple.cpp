/*
 * Runs one countdown when the component starts: a coroutine hides the content, waits, shows it,
 * rewrites the label every frame and hides it again.
 */
#include "frame/adverts/adv_simple.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <cmath>

#include "engine/content/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"

namespace frame {

using namespace engine;

REGISTER_TYPE(AdvSimple);

void AdvSimple::Describe(Fields& fields) {
  REQUIRED_FIELD(_content);
  FIELD(_durationToEnable);
  FIELD(_text);
  FIELD(_advTimer);
  FIELD(_placeHolder);
}

void AdvSimple::StartStep() { Run(CountDown()); }

void AdvSimple::ShowAdv() {
  if (_content) _content->SetActive(false);
}

Task<> AdvSimple::CountDown() {
  ShowAdv();
  co_await Delay(_durationToEnable);
  if (_content) _content->SetActive(true);
  _timer = _advTimer;
  // Stopping at 0.1 instead of 0 keeps the rounded-up label from reaching 0: from 3 it reads 3, 2,
  // 1, and the last tenth of a second is cut off.
  while (_timer > 0.1f) {
    if (_text) {
      // The place holder's {0} takes the whole seconds left, rounded up.
      fmt::dynamic_format_arg_store<fmt::format_context> args;
      args.push_back(static_cast<int>(std::ceil(_timer)));
      _text->SetValue(fmt::vformat(_placeHolder, args));
    }
    co_await NextFrame();
    _timer -= Time().Delta();
  }
  ShowAdv();
}

}  // namespace frame
