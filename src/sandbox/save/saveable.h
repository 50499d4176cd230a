#pragma once

#include "engine/container/scope.h"
#include "sandbox/save/game_save.h"

namespace sandbox {

// A scene service that keeps one record of a save under its key.
class ISaveable : public Interface {
 public:
  virtual std::string_view Key() const = 0;
  virtual sandbox::SaveData SaveData() = 0;
  // Applies a record that SaveData wrote; work over later frames runs in `token` and stops when it is cancelled.
  // The handle runs while the load does.
  virtual ActivityHandle LoadData(const sandbox::SaveData& data, Lifetime& token) = 0;
};

}  // namespace sandbox
