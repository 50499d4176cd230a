/*
 * Gives a Content short JSON texts under names, reads one by its name and compares the composed
 * tree, or the text of the refusal, with what is expected. A text given with Add is what a later
 * "extends" finds under that name, and the composing and its checks show up at Read. The Repeat
 * tests cover one child written out as a line or grid of copies, the Each tests one change laid on
 * several named descendants. Refusal turns a failed read into a string, so that tables of bad
 * texts can be checked in one loop.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/content.h"
#include "engine/content/node.h"

namespace engine {
namespace {

// The names come in iteration order and are compared as a list, so a test pins where a copy stands
// among its siblings as well as its name. Copies of Dash must come between First and Last, an
// order that sorting by name would not give.
std::vector<std::string> ChildNames(const Json& object) {
  std::vector<std::string> names;
  for (const auto& [name, child] : object["children"].items()) names.push_back(name);
  return names;
}

// Error is the whole message, compared exactly, so the file name and the path to the bad value are
// checked along with the wording.
struct RefusalCase {
  const char* Text;
  const char* Error;
};

// What reading a file refuses, beside a small part with one child to change.
std::string Refusal(std::string_view text) {
  // Each call has its own Content with no folders, so a case sees nothing but the two texts added
  // here.
  Content content({});
  content.Add("part", R"({"components": {"Shape": {"_size": 1}}, "children": {"Bolt": {}}})");
  content.Add("file", std::string(text));
  try {
    content.Read("file");
  } catch (const ContentError& error) {
    return error.what();
  }
  // No expected message is "read", so a bad text that is accepted fails its comparison. An
  // exception of another type is not caught and fails the test itself.
  return "read";
}

TEST(Repeat, ALineMakesNamedCopiesInPlaceEachOneStepOn) {
  Content content({});
  content.Add("dash", R"({"position": [0, 5, 0], "components": {"Shape": {"_size": 1}}})");
  // The child's own position replaces the [0, 5, 0] of the file it extends; the two are not added.
  content.Add("row", R"({"children": {
    "First": {},
    "Dash": {"extends": "dash", "repeat": {"count": 3, "step": [1, 0, 0.5]}, "position": [-10, -0.22, 2]},
    "Last": {}
  }})");
  const Json& row = content.Read("row").Raw();
  EXPECT_EQ(ChildNames(row), (std::vector<std::string>{"First", "Dash0", "Dash1", "Dash2", "Last"}));
  EXPECT_EQ(row["children"]["Dash0"]["position"], Json::parse("[-10, -0.22, 2]"));
  // Copy i stands at the position plus i steps. For Dash2 that is -10 + 2 * 1 = -8 in x and 2 + 2
  // * 0.5 = 3 in z.
  EXPECT_EQ(row["children"]["Dash2"]["position"], Json::parse("[-8, -0.22, 3]"));
  EXPECT_EQ(row["children"]["Dash2"]["components"], Json::parse(R"({"Shape": {"_size": 1}})"));
  // The copies are plain children: the instruction that made them is used up and does not reach
  // the result.
  EXPECT_FALSE(row["children"]["Dash1"].contains("repeat"));
}

TEST(Repeat, AGridGoesRowByRowAndAnUnplacedChildStartsWhereItsFileStands) {
  Content content({});
  content.Add("tile", R"({"position": [1, 0, 0]})");
  content.Add("floor", R"({"children": {
    "Tile": {"extends": "tile", "repeat": {"count": [2, 3], "step": [[0, 0, 2], [1, 0, 0]]}}
  }})");
  const Json& floor = content.Read("floor").Raw();
  EXPECT_EQ(ChildNames(floor),
            (std::vector<std::string>{"Tile0_0", "Tile0_1", "Tile0_2", "Tile1_0", "Tile1_1", "Tile1_2"}));
  // The first index counts row steps and the second column steps, from the tile file's [1, 0, 0].
  // Tile1_2 is one row step of [0, 0, 2] and two column steps of [1, 0, 0] further, which gives
  // [3, 0, 2].
  EXPECT_EQ(floor["children"]["Tile1_2"]["position"], Json::parse("[3, 0, 2]"));
}

// A file that extends a repeated one reaches each copy by its name, as any other child.
TEST(Repeat, ACopyIsChangedByNameFromAnExtendingFile) {
  Content content({});
  content.Add("row", R"({"children": {"Post": {"repeat": {"count": 3, "step": [2, 0, 0]}}}})");
  // This works because the copies of "row" exist before this file is laid over it: Post1 can be
  // changed by path, and a null child takes Post2 away. The name "Post" itself is gone by then.
  content.Add("yard", R"({"extends": "row", "change": {"Post1": {"scale": 2}}, "children": {"Post2": null}})");
  const Json& yard = content.Read("yard").Raw();
  EXPECT_EQ(ChildNames(yard), (std::vector<std::string>{"Post0", "Post1"}));
  EXPECT_EQ(yard["children"]["Post1"]["scale"], 2);
}

TEST(Repeat, ABadCountStepOrNameIsRefusedWhereItStands) {
  // The limit of 1000 holds for the product too: 40 by 40 passes on each side but makes 1600
  // copies. A name ending in a digit is refused because copy 1 of Row2 would read Row21. With a
  // count of 3, Dash makes Dash0 to Dash2, so a sibling called Dash1 collides.
  const RefusalCase cases[] = {
      {R"({"children": {"Dash": {"repeat": {"count": 0, "step": [1, 0, 0]}}}})",
       "file.json: /children/Dash/repeat/count: a count is from 1 to 1000"},
      {R"({"children": {"Dash": {"repeat": {"count": 2.5, "step": [1, 0, 0]}}}})",
       "file.json: /children/Dash/repeat/count: expected a whole number"},
      {R"({"children": {"Dash": {"repeat": {"count": 5000, "step": [1, 0, 0]}}}})",
       "file.json: /children/Dash/repeat/count: a count is from 1 to 1000"},
      {R"({"children": {"Dash": {"repeat": {"count": [40, 40], "step": [[1, 0, 0], [0, 0, 1]]}}}})",
       "file.json: /children/Dash/repeat/count: a grid has at most 1000 copies"},
      {R"({"children": {"Dash": {"repeat": {"count": 3, "step": [1, 0]}}}})",
       "file.json: /children/Dash/repeat/step: a step is [x, y, z]"},
      {R"({"children": {"Dash": {"repeat": {"count": [2, 2], "step": [1, 0, 0]}}}})",
       "file.json: /children/Dash/repeat/step: a grid's step is [row step, column step]"},
      {R"({"children": {"Dash": {"repeat": {"count": 3}}}})",
       "file.json: /children/Dash/repeat: a repeat needs a \"count\" and a \"step\""},
      {R"({"children": {"Dash": {"repeat": {"count": 3, "step": [1, 0, 0], "gap": 1}}}})",
       "file.json: /children/Dash/repeat/gap: a repeat has a count and a step"},
      {R"({"children": {"Row2": {"repeat": {"count": 3, "step": [1, 0, 0]}}}})",
       "file.json: /children/Row2: a repeated child's name ends in a letter, so that its copies read as Name0, Name1, "
       "..."},
      {R"({"children": {"Dash": {"repeat": {"count": 3, "step": [1, 0, 0]}}, "Dash1": {}}})",
       "file.json: /children/Dash: its copy Dash1 has the name of another child"},
      {R"({"children": {"Dash": {"repeat": {"count": 3, "step": [1, 0, 0]}, "position": [0, 0]}}})",
       "file.json: /children/Dash: a repeated child's position is [x, y, z]"},
      {R"({"repeat": {"count": 3, "step": [1, 0, 0]}})", "file.json: /repeat: only a child is repeated"},
      {R"({"extends": "part", "change": {"Bolt": {"repeat": {"count": 3, "step": [1, 0, 0]}}}})",
       "file.json: /change/Bolt/repeat: only a child is repeated"},
  };
  for (const auto& [text, error] : cases) EXPECT_EQ(Refusal(text), error) << text;
}

TEST(Each, OneChangeIsMadeToEveryNamedDescendantBeforeTheChangesOfOne) {
  Content content({});
  content.Add("rig", R"({"children": {"Hip": {"components": {"Body": {}}, "children": {
    "Knee": {"components": {"Body": {}}}, "Toe": {}}}}})");
  content.Add("person", R"({
    "extends": "rig",
    "each": [{"of": ["Hip", "Hip/Knee"], "change": {"tag": "Limb", "components": {"Part": {}, "Stab": {"depth": 1}}}}],
    "change": {"Hip/Knee": {"components": {"Part": {"kind": "Legs"}}}}
  })");
  const Json& person = content.Read("person").Raw();
  const Json& hip = person["children"]["Hip"];
  const Json& knee = hip["children"]["Knee"];
  EXPECT_EQ(hip["tag"], "Limb");
  // Knee gets an empty Part and a Stab from the shared change, then its own change puts "kind"
  // into that Part. Body comes from the rig and stays.
  EXPECT_EQ(knee["components"], Json::parse(R"({"Body": {}, "Part": {"kind": "Legs"}, "Stab": {"depth": 1}})"))
      << "the one change fills in the shared one and keeps its order";
  // The list names single objects by path. Toe lies under Hip, which is listed, but is not listed
  // itself and stays as it was.
  EXPECT_FALSE(hip["children"]["Toe"].contains("tag"));
  EXPECT_FALSE(person.contains("each"));
}

// The list can stand in the object's "vars", where the fields that also need it find it.
TEST(Each, TheListCanBeAVariableThatFieldsShare) {
  Content content({});
  // The variable stands in the base file, and "person" uses it as its own, since "vars" are
  // inherited through "extends".
  content.Add("rig", R"({"vars": {"bones": ["Hip", "Hip/Knee"]}, "children": {"Hip": {"children": {"Knee": {}}}}})");
  content.Add("person", R"({
    "extends": "rig",
    "components": {"Body": {"parts": "$bones"}},
    "each": [{"of": "$bones", "change": {"tag": "Limb"}}]
  })");
  const Json& person = content.Read("person").Raw();
  EXPECT_EQ(person["children"]["Hip"]["children"]["Knee"]["tag"], "Limb");
  EXPECT_EQ(person["components"]["Body"]["parts"], Json::parse(R"(["Hip", "Hip/Knee"])"));
}

TEST(Each, ABadListIsRefusedWhereItStands) {
  // A bad name in a written-out list is reported at its item, as in of[0]. When the list comes
  // from a variable, the path stops at "of", because the items stand elsewhere. The changes are
  // empty in most cases, so that the list alone is at fault.
  const RefusalCase cases[] = {
      {R"({"extends": "part", "each": [{"of": ["Nut"], "change": {}}]})",
       "file.json: /each[0]/of[0]: \"Nut\": there is no such object"},
      {R"({"extends": "part", "each": [{"of": ["Bolt", "Bolt"], "change": {}}]})",
       "file.json: /each[0]/of[1]: \"Bolt\" is named twice"},
      {R"({"extends": "part", "vars": {"bolts": ["Bolt", "Nut"]}, "each": [{"of": "$bolts", "change": {}}]})",
       "file.json: /each[0]/of: \"Nut\": there is no such object"},
      {R"({"extends": "part", "vars": {"bolts": "Bolt"}, "each": [{"of": "$bolts", "change": {}}]})",
       "file.json: /each[0]/of: the object's own \"vars\" hold no list \"bolts\""},
      {R"({"extends": "part", "each": [{"of": [], "change": {}}]})", "file.json: /each[0]/of: it names no object"},
      {R"({"extends": "part", "each": [{"of": ["Bolt"]}]})",
       "file.json: /each[0]: expected the objects it changes under \"of\" and the change under \"change\""},
      {R"({"extends": "part", "each": [{"of": ["Bolt"], "change": {}, "to": 1}]})",
       "file.json: /each[0]/to: expected only \"of\" and \"change\""},
      {R"({"extends": "part", "each": {"of": ["Bolt"], "change": {}}})", "file.json: /each: expected a list"},
  };
  for (const auto& [text, error] : cases) EXPECT_EQ(Refusal(text), error) << text;
}

}  // namespace
}  // namespace engine
