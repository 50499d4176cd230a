/*
 * Creates the two second-finger commands on Enable, after a Disable that disposes and empties what
 * an earlier Enable left.
 */
#include "world/sandbox/sandbox_contract.h"

#include "engine/content/fields.h"

namespace world {

void MultiTouchDrag::Enable() {
  Disable();
  _secondBegin.emplace();
  _secondEnd.emplace();
}

void MultiTouchDrag::Disable() {
  for (Channel* channel : {&_secondBegin, &_secondEnd}) {
    if (*channel) (*channel)->Dispose();
    channel->reset();
  }
}

REGISTER_TYPE(MultiTouchDrag);

}  // namespace world
