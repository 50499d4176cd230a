/*
 * Covers the promotion tiles, which play a looping film and lead to a link, and the coming-soon
 * tiles, whose look follows a model's state. The fixture writes its own two-frame film and builds
 * a scope holding Analytics, which has to be built before a tile can be injected from it. A click
 * on a tile then leaves its traces in two places, the links opened through Input and the events
 * kept by Analytics. Coming-soon tiles need neither: a presenter joins the tile and the model and
 * applies the state when enabled.
 */
#include <gtest/gtest.h>

#include "engine/container/scope_builder.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "frame/data/catalogue_data.h"
#include "frame/services/analytics.h"
#include "meta/menu/coming_soon.h"
#include "meta/menu/promo.h"
#include "sandbox/inventory/widgets.h"
#include "support/world_test.h"

namespace meta {
namespace {

class Promotion : public WorldTest {
 protected:
  Promotion() {
    // Two pictures at 2 a second: each stays for 0.5 seconds and the film starts over after 1.
    Write("test/film", R"({"type": "FlipBookClip", "Frames": ["props/crate", "props/strong_block"],
                                "FramesPerSecond": 2})");
    film = LoadAsset<FlipBookClip>("test/film");
    ScopeBuilder(scope).Add<frame::Analytics>();
    scope.Build();
  }
  ~Promotion() override { scope.Dispose(); }
  // Injected, as the promotion's controller injects the tiles it makes.
  Ref<PromoElement> Tile() {
    const Ref<PromoElement> tile = Make(R"({"components": {"RectBox": {}, "Image": {}, "Button": {},
                                "PromoElement": {"Image": "Film", "Button": "."}},
                 "children": {"Film": {"components": {"RectBox": {}, "ItemPicture": {}}}}})")
                                       ->Get<PromoElement>();
    // Gives the tile the same Analytics that Sent reads, so clicks can be checked there.
    scope.InjectTree(tile->Self());
    return tile;
  }
  void Click(const Ref<PromoElement>& tile) { tile->Button->OnClick(PointerEvent{}); }
  const std::vector<std::string>& Opened() const { return SystemOf<Input>().OpenedLinks(); }
  // Tells whether the event was sent at all, not how many times.
  bool Sent(const std::string& name) {
    const auto& sent = scope.Get<frame::Analytics>().Sent();
    return std::find(sent.begin(), sent.end(), name) != sent.end();
  }

  Asset<FlipBookClip> film;
  Scope scope;
};

TEST_F(Promotion, AFilmLoopsThroughItsFramesInRealTime) {
  const Ref<PromoElement> tile = Tile();
  RunFrames(1);
  tile->Init("", film, "Yard", false);
  EXPECT_EQ(tile->FrameIndex(), 0);
  EXPECT_EQ(tile->Image->TemplatePath(), "props/crate");
  // Past the change at 0.5 seconds by a small margin, so that rounding in the frame times cannot
  // decide the result.
  RunFor(0.55f);
  EXPECT_EQ(tile->Image->TemplatePath(), "props/strong_block");
  // Now 1.05 seconds in all, past the end of the second picture at 1, so the film is back at its
  // first.
  RunFor(0.5f);
  EXPECT_EQ(tile->FrameIndex(), 0);
}

TEST_F(Promotion, AnInactiveTileStaysWithoutFilmUntilItsNextInit) {
  const Ref<PromoElement> tile = Tile();
  RunFrames(1);
  tile->Self().SetActive(false);
  // Init on an inactive tile starts no film, and waking the tile afterwards does not make up for
  // it: the index is still -1 a full second later.
  tile->Init("https://example.org", film, "Yard", false);
  tile->Self().SetActive(true);
  RunFor(1);
  EXPECT_EQ(tile->FrameIndex(), -1);
  // The same arguments as before; only the tile being active makes the difference.
  tile->Init("https://example.org", film, "Yard", false);
  EXPECT_EQ(tile->FrameIndex(), 0);
}

TEST_F(Promotion, ATileAsAButtonTellsItsClickButNeverOpensItsLink) {
  const Ref<PromoElement> button = Tile();
  const Ref<PromoElement> store = Tile();
  RunFrames(1);
  // The last argument makes the tile a plain button, which signals Clicked and leaves the link
  // alone. The third ends up in the name of the event sent, so "Menu" gives "PromoVideo:Menu".
  button->Init("https://example.org/a", film, "Menu", true);
  store->Init("https://example.org/b", film, "Window", false);
  int told = 0;
  button->Clicked().Subscribe(*button, [&] { ++told; });
  Click(button);
  Click(store);
  Click(store);
  EXPECT_EQ(told, 1);
  // Both links are from the store tile's two clicks; the button's own link is not among them.
  EXPECT_EQ(Opened(), (std::vector<std::string>{"https://example.org/b", "https://example.org/b"}));
  // The click is reported either way, whether or not a link is opened.
  EXPECT_TRUE(Sent("PromoVideo:Menu"));
  EXPECT_TRUE(Sent("PromoVideo:Window"));
}

TEST_F(Promotion, ComingSoonTilesShowWhatTheirStateSays) {
  Write("test/item",
        R"({"type": "ObjectDataSo", "_objectData": {"Ico": "sword", "Name": "Katana", "FactoryId": "katana"}})");
  struct Case {
    ComingSoonModel::States state;
    bool opened, soon, badge;
    std::string glyph;
  };
  const Case cases[] = {
      {ComingSoonModel::States::New, true, false, true, "sword"},
      {ComingSoonModel::States::NormalOpened, true, false, false, "sword"},
      {ComingSoonModel::States::ComingSoon, false, true, false, "help-circle"},
  };
  for (const Case& c : cases) {
    // Both icons start with the glyph "help", which no case expects, so a right glyph can only
    // have come from the presenter.
    const Ref<ComingSoonItem> tile =
        Make(
            R"({"components": {"RectBox": {}, "ComingSoonItem": {"OpenedPreview": "O", "New": "N", "ComingSoonImage": "S"}},
                 "children": {"O": {"components": {"RectBox": {}, "Icon": {"_glyph": "help"}}},
                              "S": {"components": {"RectBox": {}, "Icon": {"_glyph": "help"}}},
                              "N": {"components": {"RectBox": {}}}}})")
            ->Get<ComingSoonItem>();
    ComingSoonModel model;
    model.State = c.state;
    // Set for every case, though only ComingSoon shows it; the opened states take their glyph
    // "sword" from the item's data.
    model.BlockedPreview = "help-circle";
    model.Data = LoadAsset<frame::ObjectDataSo>("test/item");
    ComingSoonPresenter presenter(*tile, model);
    presenter.Enable();
    EXPECT_EQ(tile->OpenedPreview->Self().IsActiveSelf(), c.opened);
    EXPECT_EQ(tile->ComingSoonImage->Self().IsActiveSelf(), c.soon);
    EXPECT_EQ(tile->New->IsActiveSelf(), c.badge);
    // Only the icon that is showing is checked; the hidden one may hold any glyph.
    EXPECT_EQ((c.opened ? tile->OpenedPreview : tile->ComingSoonImage)->Glyph(), c.glyph);
    presenter.Dispose();
  }
  ComingSoonModel odd;
  // A number that stands for none of the states above: enabling has to throw rather than show the
  // tile in some default look.
  odd.State = static_cast<ComingSoonModel::States>(7);
  const Ref<ComingSoonItem> tile =
      Make(
          R"({"components": {"RectBox": {}, "ComingSoonItem": {"OpenedPreview": "O", "New": "N", "ComingSoonImage": "S"}},
               "children": {"O": {"components": {"RectBox": {}, "Icon": {"_glyph": "help"}}},
                            "S": {"components": {"RectBox": {}, "Icon": {"_glyph": "help"}}},
                            "N": {"components": {"RectBox": {}}}}})")
          ->Get<ComingSoonItem>();
  ComingSoonPresenter presenter(*tile, odd);
  EXPECT_THROW(presenter.Enable(), std::out_of_range);
}

}  // namespace
}  // namespace meta
