/*
 * Checks two rules of the menu: which links it passes on to be opened, and which event controllers
 * fill its slots. The link tests drive OpenWebLink and a button's click, then read the list of
 * opened links that the Input system keeps. The slot tests put event records in the data and
 * controllers in a map, and EventSlots joins the two by key. Controllers are disposed by hand at
 * the end of each test, before the services they were given go away.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "frame/adverts/adv_services.h"
#include "frame/data/events_data.h"
#include "frame/events/event_element_controller.h"
#include "frame/services/scene_loader.h"
#include "meta/menu/choose_level.h"
#include "meta/menu/url_button.h"
#include "support/world_test.h"

namespace meta {
namespace {

using frame::EventElementController;

class MenuTest : public WorldTest {};

TEST_F(MenuTest, OnlyWebLinksLeaveTheGame) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/tumbleyard", true},
      {"HTTP://example.org", true},
      {"", false},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"; rm -rf ~", false},
      {"httpx://example.org", false},
      {" https://example.org", false},
  };
  // A reference to the live list, so every size read below counts the links opened so far.
  const auto& opened = SystemOf<Input>().OpenedLinks();
  for (const Case& c : cases) {
    // The list keeps growing from case to case, so only the difference tells what this link did.
    const size_t before = opened.size();
    OpenWebLink(c.url);
    EXPECT_EQ(opened.size() - before, c.opened ? 1u : 0u) << c.url;
    EXPECT_EQ(IsWebLink(c.url), c.opened) << c.url;
  }
  // A refused link is dropped quietly, with no error logged.
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(MenuTest, UrlButtonWithAnEmptyLinkOpensNothing) {
  const auto& opened = SystemOf<Input>().OpenedLinks();
  const Ref<SceneObject> empty =
      Make(R"({"components": {"RectBox": {}, "Button": {}, "UrlButton": {"_button": "."}}})");
  const Ref<SceneObject> store = Make(
      R"({"components": {"RectBox": {}, "Button": {}, "UrlButton": {"_button": ".", "_url": "https://example.org"}}})");
  RunFrames(2);
  empty->Get<Button>()->OnClick(PointerEvent{});
  EXPECT_TRUE(opened.empty());
  store->Get<Button>()->OnClick(PointerEvent{});
  // A repeated click opens the same link again; nothing filters out duplicates.
  store->Get<Button>()->OnClick(PointerEvent{});
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org", "https://example.org"}));
}

struct Events final : frame::IEventsService {
  const std::map<std::string, std::unique_ptr<EventElementController>, std::less<>>& EventElementControllers()
      const override {
    return controllers;
  }
  std::map<std::string, std::unique_ptr<EventElementController>, std::less<>> controllers;
};

// Drops the callback it is given, so no reward is ever granted here.
struct NoAdverts : Object, frame::IAdvService {
  void RewardRequest(std::function<void()>, std::string) override {}
};

class EventSlotsTest : public WorldTest {
 protected:
  // One record for each key; only the keys in `built` get a controller.
  void Give(std::vector<std::string> keys, std::vector<std::string> built) {
    for (const std::string& key : keys) {
      frame::MiniGameEventInfo& info = data.EventInfos.emplace_back();
      info.PrefsKey = key;
      info.SceneName = "Yard";
      info.Days = 1;
    }
    // A second pass, so that no record is added after a controller has been built from one.
    for (const frame::MiniGameEventInfo& info : data.EventInfos) {
      // Leaves a record without a controller: "Missing" gets a place in the data but none in the
      // map.
      if (std::find(built.begin(), built.end(), info.PrefsKey) == built.end()) continue;
      events.controllers[info.PrefsKey] = std::make_unique<EventElementController>(info, loader, adverts, false);
    }
  }
  // The keys of the controllers EventSlots returns, in its order. Each pointer is dereferenced, so
  // a null among them would crash the test.
  std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (EventElementController* controller : EventSlots(data, events, count)) {
      keys.push_back(controller->EventInfo().PrefsKey);
    }
    return keys;
  }
  // Members are destroyed in reverse order, the adverts and the loader before the events, so the
  // controllers have to be disposed here, while both still exist.
  ~EventSlotsTest() override {
    for (auto& [key, controller] : events.controllers) controller->Dispose();
  }

  frame::MiniGameEventsData data;
  Events events;
  frame::SceneLoaderService loader;
  NoAdverts adverts;
};

TEST_F(EventSlotsTest, FillsSlotsInDataOrderUpToTheCount) {
  Give({"A", "B", "C"}, {"A", "B", "C"});
  EXPECT_EQ(Keys(0), std::vector<std::string>{});
  EXPECT_EQ(Keys(2), (std::vector<std::string>{"A", "B"}));
  // Ten slots for three events give three entries, not padding up to the count.
  EXPECT_EQ(Keys(10), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(EventSlotsTest, SkipsAKeyWithNoController) {
  Give({"A", "Missing", "C"}, {"A", "C"});
  EXPECT_EQ(Keys(3), (std::vector<std::string>{"A", "C"}));
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace meta
