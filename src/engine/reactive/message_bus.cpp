/*
 * Looks the bus up through SystemOf on each call.
 */
#include "engine/reactive/message_bus.h"

#include "engine/scene/world.h"

namespace engine {

MessageBus& Bus() { return SystemOf<MessageBus>(); }

}  // namespace engine
