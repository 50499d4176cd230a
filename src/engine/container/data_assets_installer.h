#pragma once

// The installer that puts a list of data assets into a scope, each under every interface it has. A scene names its own
// kind of it (the project's, each mode's) so that content says whose list it is.

#include <vector>

#include "engine/container/scope_builder.h"
#include "engine/content/asset.h"
#include "engine/content/fields.h"

namespace engine {

class DataAssetsInstaller : public Installer {
 public:
  void Describe(Fields& fields) override;
  void Install(ScopeBuilder& builder) override;

 private:
  std::vector<Asset<DataAsset>> Installers;
};

}  // namespace engine
