/*
 * Holds the non-template bodies: drag signals found through an element's object, and colour markup
 * for log text.
 */
#include "frame/utils/reactive_utils.h"

#include <stdexcept>

#include "engine/scene/scene_object.h"

namespace frame {

ObservableDragTriggers ReactiveUtils::OnDragsEvents(engine::Ref<engine::Component> element) {
  // Tested first, because the next line dereferences the handle.
  if (!element) throw std::invalid_argument("drag events were asked of an element that is gone");
  return ObservableDragTriggers(engine::PointerSignals::Of(element->Self()));
}

std::string ConsoleUtils::SetTextColor(std::string_view source, std::string_view color) {
  return fmt::format("<color='{}'>{}</color>", color, source);
}

}  // namespace frame
