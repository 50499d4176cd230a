#pragma once

#include <map>
#include <typeindex>

#include "engine/reactive/signal.h"

namespace engine {

// One signal for each message type. The world has one bus, Bus(), which every scope also hands out.
class MessageBus : public Object {
 public:
  template <class Message>
  void Publish(const Message& message) {
    Channel<Message>().Emit(message);
  }

  template <class Message, class F>
  ActivityHandle Subscribe(Lifetime& owner, F handler) {
    return Channel<Message>().Subscribe(owner, std::move(handler));
  }

  // Hears only the messages that `filter` accepts.
  template <class Message, class Filter, class F>
  ActivityHandle Subscribe(Lifetime& owner, Filter filter, F handler) {
    return Subscribe<Message>(owner, [filter, handler](const Message& message) {
      if (filter(message)) handler(message);
    });
  }

 private:
  template <class Message>
  Signal<Message>& Channel() {
    std::shared_ptr<void>& channel = _channels[typeid(Message)];
    if (!channel) channel = std::make_shared<Signal<Message>>();
    return *static_cast<Signal<Message>*>(channel.get());
  }

  std::map<std::type_index, std::shared_ptr<void>> _channels;
};

MessageBus& Bus();

}  // namespace engine
