#include "meta/kit/level_counter.h"

#include "engine/content/fields.h"
#include "engine/ui/graphic.h"

namespace meta {

REGISTER_TYPE(LevelCounterView);

void LevelCounterView::Describe(Fields& fields) {
  REQUIRED_FIELD(Dots);
  REQUIRED_FIELD(Progress);
  REQUIRED_FIELD(Ico);
  fields.Check(!Dots.empty(), "a level strip has at least one dot");
}

}  // namespace meta
