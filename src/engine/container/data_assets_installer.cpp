/*
 * Registers a required list of data assets in list order, so later ones win lookups.
 */
#include "engine/container/data_assets_installer.h"

namespace engine {

void DataAssetsInstaller::Describe(Fields& fields) { REQUIRED_FIELD(Installers); }

void DataAssetsInstaller::Install(ScopeBuilder& builder) {
  for (const Asset<DataAsset>& asset : Installers) builder.AddAsset(asset);
}

}  // namespace engine
