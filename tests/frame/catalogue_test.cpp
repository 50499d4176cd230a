/*
 * Content tables are checked as they load, and these tests hold the loaders to that. One writes
 * malformed JSON assets and expects every load to throw an error naming the asset; the other
 * follows the shipped data from panel to group to object, then matches the object's id against the
 * factory's table. It ends by driving an item's availability through a stored preference.
 */
#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "engine/platform/preferences.h"
#include "frame/data/catalogue_data.h"
#include "support/world_test.h"

namespace frame {
namespace {

class Catalogue : public WorldTest {};

TEST_F(Catalogue, BrokenTablesAreRefusedNamingTheFile) {
  // The first string of a row becomes the asset's name under test/, and it is also what the error
  // text is searched for, so it must not turn up in a message by chance.
  const std::pair<const char*, const char*> broken[] = {
      {"repeated_id", R"({"type": "FactoryData", "_objects": [{"Id": "Crate", "Object": "props/crate"},
                                                              {"Id": "Crate", "Object": "props/crate"}]})"},
      {"spaced_id", R"({"type": "FactoryData", "_objects": [{"Id": "big crate", "Object": "props/sandbox_crate"}]})"},
      {"missing_template", R"({"type": "FactoryData", "_weapons": [{"Id": "Gun", "Object": "props/nothing"}]})"},
      {"locked_without_key", R"({"type": "ObjectDataSo", "_objectData": {"Name": "A", "FactoryId": "A",
                                                                         "IsUnlocked": false}})"},
      {"unknown_field", R"({"type": "GroupData", "GroupName": "G", "Colour": "red"})"},
      {"unknown_mode", R"({"type": "ObjectDataSo", "_objectData": {"Name": "A", "FactoryId": "A",
                                                                   "MiniGameType": "Racing"}})"},
  };
  for (const auto& [name, json] : broken) {
    Write(std::string("test/") + name, json);
    try {
      LoadAnyAsset(std::string("test/") + name);
      // Reached only when the load did not throw. An exception of another type passes the handler
      // below and fails the test by itself.
      ADD_FAILURE() << name << " loaded";
    } catch (const ContentError& error) {
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
    }
  }
}

TEST_F(Catalogue, TheShippedCatalogueLoadsAndAnItemIsAvailableOnlyAtOne) {
  const auto panel = LoadAsset<PanelData>("data/catalogue/props_panel");
  ASSERT_EQ(panel->GroupData.size(), 1u);
  const ObjectData& crate = panel->GroupData[0]->ObjectsDataSo.at(0)->ObjectData();
  EXPECT_EQ(crate.FactoryId, "crate");
  EXPECT_EQ(crate.MaxCount, 50);
  EXPECT_EQ(LoadAsset<FactoryData>("data/catalogue/factory")->Objects().at(0).Id, crate.FactoryId);

  ObjectData item;
  item.UnlockKey = "TEST_ITEM";
  // Availability means the stored value equals one, not merely that it is non-zero: a stored 2
  // leaves the item unavailable.
  for (const auto& [stored, available] : {std::pair{0, false}, {1, true}, {2, false}}) {
    Prefs().SetInt("TEST_ITEM", stored);
    EXPECT_EQ(item.IsAvailable(), available) << stored;
  }
}

}  // namespace
}  // namespace frame
