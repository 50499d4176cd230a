/*
 * Checks how ItemNotificationService splits a stored string into a set of ids and joins it again.
 */
#include <gtest/gtest.h>

#include "sandbox/inventory/item_notification_service.h"

namespace sandbox {
namespace {

using Ids = std::set<std::string>;

TEST(NotifiedItems, EveryPieceBetweenSpacesIsAnIdAndTheyGoBackAsTheyCame) {
  struct Case {
    std::string stored;
    Ids ids;
  };
  for (const Case& c :
       {Case{"", {}}, Case{"rifle", {"rifle"}}, Case{"rifle slim", {"rifle", "slim"}}, Case{"a  b", {"a", "", "b"}},
        Case{" a", {"", "a"}}, Case{"a ", {"a", ""}}, Case{"a a", {"a"}}}) {
    EXPECT_EQ(ItemNotificationService::ParseNotifiedItems(c.stored), c.ids) << '"' << c.stored << '"';
    // The round trip compares sets, not text: "a a" has already shrunk to one id, while empty ids
    // must survive the join.
    EXPECT_EQ(ItemNotificationService::ParseNotifiedItems(ItemNotificationService::JoinNotifiedItems(c.ids)), c.ids)
        << '"' << c.stored << '"';
  }
}

}  // namespace
}  // namespace sandbox
