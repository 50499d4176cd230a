/*
 * Pins the text form of a save: tagged JSON, GZip-compressed and written as Base64, in which each
 * record's Data is itself a string of JSON. The builders at the top nest in that order, from one
 * object up to a packed save, so a test can put a fault in one chosen layer and keep the others
 * valid. The tests check the exact output first, then what reading accepts and refuses, how loaded
 * numbers and names are brought within bounds, and last a seeded run of mutated saves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/platform/files.h"
#include "frame/utils/pictures.h"
#include "frame/utils/text_packing.h"
#include "sandbox/save/game_save.h"
#include "sandbox/save/save_data_provider.h"
#include "support/world_test.h"
#include "temp_folder.h"

namespace sandbox {
namespace {

// The argument is spliced in as raw JSON, so a caller passes a whole list such as "[]", or
// something malformed on purpose.
std::string Repository(std::string objects) {
  return R"({"CharacterSaveDatas":[],"ObjectSaveDatas":)" + objects + R"(,"WeaponSaveDatas":[]})";
}

// The position is raw JSON too, which lets a case leave out an axis or give it the wrong type.
std::string Crate(std::string position) {
  return R"({"FactoryId":"crate","TransformData":{"Position":)" + position +
         R"(,"Rotation":{"X":0,"Y":0,"Z":0,"W":1},"Scale":{"X":1,"Y":1,"Z":1}}})";
}

// A save's JSON with the given contents and camera records.
std::string SaveJson(std::string contents, std::string rest = R"(,"Name":"a","TimeStamp":"b")") {
  // dump() quotes and escapes the contents, since Data holds JSON as a string and not as a nested
  // object. Broken contents such as "{oops" therefore still leave the outer JSON valid. `rest` has
  // to bring its own leading comma.
  return R"({"SavableData":[{"Key":"SandboxRepositorySaver","Data":)" + nlohmann::json(contents).dump() + "}]" + rest +
         "}";
}

// The tag goes in front of the JSON before compression, so it is part of the packed text and not a
// header outside it.
std::string Packed(std::string_view json) { return frame::CompressJson(std::string(kVersionTag) + std::string(json)); }

GameSave Sample() {
  RepositoryData contents;
  contents.ObjectSaveDatas.push_back({"crate", {{2, 1, 0}, {0, 0, 0, 1}, {1, 1, 1}}});
  // Rotations are X, Y, Z, W: this one is a quarter turn about Y, as 0.7071 is the sine and cosine
  // of 45 degrees.
  contents.ObjectSaveDatas.push_back({"barrel", {{-3, 2.5f, 0}, {0, 0.7071f, 0, 0.7071f}, {1, 1, 1}}});
  contents.CharacterSaveDatas.push_back({"slim", {{{1, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}}, 80, true, {0, 1, 0, 0}}});
  GameSave save;
  save.SavableData = {
      {std::string(kRepositoryKey), ToJson(contents)},
      {std::string(kCameraKey), ToJson(CameraSettingsSaveData{14, {{1, 3, 0}, {0, 0, 0, 1}, {1, 1, 1}}})}};
  save.Name = "Ours 自动";
  save.TimeStamp = "01/02/30";
  return save;
}

class SaveFormat : public WorldTest {
 protected:
  TempFolder folder;
};

TEST_F(SaveFormat, PacksAsTheFormatSaysAndReadsItBack) {
  const GameSave save = Sample();
  const std::string json = ToJson(save);
  // The backslashes show that the contents were escaped into a string; a nested object would have
  // none.
  EXPECT_TRUE(json.starts_with(R"({"SavableData":[{"Key":"SandboxRepositorySaver","Data":"{\"CharacterSaveDatas\":[{)"))
      << json;
  EXPECT_TRUE(json.ends_with(R"("PreviewImage":"","Name":"Ours 自动","TimeStamp":"01/02/30"})")) << json;
  // The search starts at TimeStamp because the name before it holds a space of its own.
  EXPECT_EQ(json.find(' ', json.find("TimeStamp")), std::string::npos);
  const std::string packed = CompressContent(save);
  // Unpacking alone leaves the version tag in the text; DecompressContent takes it off and parses
  // the rest.
  EXPECT_EQ(frame::DecompressJson(packed), std::string(kVersionTag) + json);
  EXPECT_EQ(DecompressContent(packed), save);
}

TEST_F(SaveFormat, WritesWhatOthersRead) {
  // With the variable set, the save goes to the path it names, for another program to read;
  // otherwise it goes to the test's own folder.
  const char* out = std::getenv("TUMBLEYARD_SAVE_OUT");
  const std::filesystem::path path = out ? std::filesystem::path(out) : folder.Path() / "ours.save";
  ASSERT_TRUE(WriteFileSafely(path, CompressContent(Sample())));
  EXPECT_EQ(SaveDataProvider::LoadSaveFile(path)->Data->Name, "Ours 自动");
}

TEST_F(SaveFormat, ReadsWhatPythonWrote) {
  // A relative path, so the test has to run from the folder that contains tests/.
  const std::optional<DataComposite> save = SaveDataProvider::LoadSaveFile("tests/sandbox/data/from_python.save");
  ASSERT_TRUE(save);
  EXPECT_EQ(save->Data->Name, "From Python");
  // A null preview is no preview: the one-pixel picture.
  EXPECT_EQ(save->Texture->Width, 1);
  const std::optional<RepositoryData> contents = ParseRepositoryData(save->Data->Find(kRepositoryKey)->Data);
  ASSERT_TRUE(contents);
  ASSERT_EQ(contents->ObjectSaveDatas.size(), 2u);
  // An exact comparison works here because -3 and 2.5 have exact binary forms, so the trip through
  // text loses nothing.
  EXPECT_EQ(contents->ObjectSaveDatas[1].Transform.Position.AsVec(), Vec3(-3, 2.5f, 0));
  EXPECT_TRUE(contents->WeaponSaveDatas.empty());
  EXPECT_EQ(ParseCameraSettings(save->Data->Find(kCameraKey)->Data)->Zoom, 20);
}

TEST_F(SaveFormat, AcceptsWhatOtherWritersMayDo) {
  const std::string plain = SaveJson(Repository("[" + Crate(R"({"X":1,"Y":2,"Z":0})") + "]"));
  // Each case changes one thing about a valid save. For the tag inside the text, substr(1) drops
  // the opening brace, which is put back ahead of the tag.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"white space round the Base64", "\n  " + Packed(plain) + " \r\n"},
      {"no version tag", frame::CompressJson(plain)},
      {"the tag inside the text", frame::CompressJson("{" + std::string(kVersionTag) + plain.substr(1))},
      {"a byte-order mark", frame::CompressJson("\xEF\xBB\xBF" + plain)},
      {"members in another order with unknown ones",
       Packed(R"({"Name":"a","Extra":[1,{"x":2}],"SavableData":[{"Data":)" + nlohmann::json(Repository("[]")).dump() +
              R"(,"Key":"SandboxRepositorySaver"}]})")},
      {"null strings and lists", Packed(SaveJson(R"({"CharacterSaveDatas":null,"ObjectSaveDatas":[]})",
                                                 R"(,"Name":null,"PreviewImage":null,"TimeStamp":null)"))},
  };
  for (const auto& [name, text] : cases) {
    const std::optional<GameSave> save = DecompressContent(text);
    // EXPECT with a guard, not ASSERT, so that one refused case does not hide the results of those
    // after it.
    EXPECT_TRUE(save) << name;
    if (save) EXPECT_TRUE(ParseRepositoryData(save->SavableData[0].Data)) << name;
  }
}

TEST_F(SaveFormat, RefusesMalformedSavesWithAWarning) {
  // The brackets balance, so this is valid JSON and only its depth of 200 can be the reason for
  // refusal. It sits under a member the format does not know, which is otherwise accepted.
  std::string deep = std::string(200, '[') + std::string(200, ']');
  std::string many = "[";
  // Counting from 0 through 5000 makes 5,001 crates, one more than the limit. The first gets no
  // comma before it.
  for (int i = 0; i <= 5000; ++i) many += (i ? "," : "") + Crate(R"({"X":0,"Y":1,"Z":0})");
  many += "]";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not Base64", "this is not a save at all!"},
      {"Base64 but not GZip", frame::ToBase64(std::vector<uint8_t>(40, 7))},
      {"GZip of text that is not JSON", Packed("{not json")},
      {"a JSON array", Packed("[1,2,3]")},
      {"a name that is a number", Packed(SaveJson(Repository("[]"), R"(,"Name":5)"))},
      {"records that are an object", Packed(R"({"SavableData":{"Key":"SandboxRepositorySaver"}})")},
      {"no record of ours", Packed(R"({"SavableData":[{"Key":"Elsewhere","Data":"{}"}]})")},
      {"no records", Packed(R"({"Name":"a"})")},
      {"contents that are not JSON", Packed(SaveJson("{oops"))},
      {"a list of the wrong type", Packed(SaveJson(R"({"ObjectSaveDatas":5})"))},
      {"a position of the wrong type", Packed(SaveJson(Repository("[" + Crate(R"({"X":"1"})") + "]")))},
      {"a camera of the wrong type",
       Packed(R"({"SavableData":[{"Key":"CameraController","Data":"{\"Zoom\":\"near\"}"}]})")},
      {"nested too deep", Packed(SaveJson(Repository("[]"), R"(,"Name":"a","Deep":)" + deep))},
      {"contents nested too deep", Packed(SaveJson(R"({"Deep":)" + deep + "}"))},
      {"more than 5,000 things", Packed(SaveJson(Repository(many)))},
      {"a preview past its bound",
       Packed(SaveJson(Repository("[]"), R"(,"PreviewImage":")" + std::string(kMaxPreviewText + 1, 'A') + "\""))},
      {"text that inflates past 16 MiB",
       Packed(SaveJson(Repository("[]"), R"(,"Name":")" + std::string(17 << 20, 'x') + "\""))},
      {"text past its bound", std::string(kMaxSaveText + 1, 'A')},
  };
  // Several of these have a valid outer layer and fail only inside a Data string, so
  // DecompressContent has to check the records' contents as well and not leave them to a later
  // parse.
  for (const auto& [name, text] : cases) EXPECT_FALSE(DecompressContent(text)) << name;
}

TEST_F(SaveFormat, LoadedNumbersAreMadeSafe) {
  // A quaternion of length zero cannot be scaled to unit length, so it becomes no rotation, as
  // does one with a NaN below. The extra parentheses keep the commas in the braces from splitting
  // the macro's arguments.
  EXPECT_EQ((JsonQuaternion{0, 0, 0, 0}.AsQuat()), Quat());
  EXPECT_NEAR(Angle((JsonQuaternion{0, 0, 0, 4}).AsQuat(), Quat()), 0, 1e-5f);
  EXPECT_EQ((JsonQuaternion{NAN, 0, 0, 1}.AsQuat()), Quat());
  // Length 3 is scaled down to 1, which leaves a half turn about Y.
  const Quat half = JsonQuaternion{0, 3, 0, 0}.AsQuat();
  EXPECT_NEAR(glm::length(half), 1, 1e-6f);
  // 1e300 does not fit a float, 20000 fits but is too far out, and -40 is in range. The parse
  // succeeds for all three: a bad position is for the loader to skip and does not cost the player
  // the whole save.
  const std::optional<RepositoryData> far =
      ParseRepositoryData(Repository("[" + Crate(R"({"X":1e300,"Y":1,"Z":0})") + "," + Crate(R"({"X":20000})") + "," +
                                     Crate(R"({"X":-40,"Y":3,"Z":0})") + "]"));
  ASSERT_TRUE(far);
  EXPECT_FALSE(far->ObjectSaveDatas[0].Transform.HasSanePosition());
  EXPECT_FALSE(far->ObjectSaveDatas[1].Transform.HasSanePosition());
  EXPECT_TRUE(far->ObjectSaveDatas[2].Transform.HasSanePosition());
  // Nothing that went bad in play reaches the file as NaN or null.
  RepositoryData bad;
  bad.ObjectSaveDatas.push_back({"crate", {{NAN, INFINITY, 0}, {NAN, 0, 0, 1}, {1, 1, 1}}});
  // The JSON library writes a number that is not finite as null, so bad values have to be replaced
  // before they get there.
  const std::string json = ToJson(bad) + ToJson(CameraSettingsSaveData{NAN, {}});
  EXPECT_EQ(json.find("null"), std::string::npos) << json;
  EXPECT_EQ(json.find("nan"), std::string::npos) << json;
}

// Units are UTF-16 code units: the balloon takes two, a Chinese character one. Fifteen letters and
// a balloon make 17, and a cut at 16 would halve the pair, so the balloon goes whole. Fourteen and
// a balloon make exactly 16, so only the x after it is dropped.
TEST_F(SaveFormat, NamesAreCutAtSixteenUnitsWithoutSplittingAPair) {
  const struct {
    std::string name, cut;
  } cases[] = {
      {"twenty characters!!", "twenty character"},
      {"exactly sixteen!", "exactly sixteen!"},
      {"fifteen letters🎈", "fifteen letters"},
      {"fourteen chars🎈x", "fourteen chars🎈"},
      {"自动保存自动保存自动保存自动保存自动", "自动保存自动保存自动保存自动保存"},
      {"", ""},
  };
  for (const auto& [name, cut] : cases) EXPECT_EQ(CutName(name), cut) << name;
}

// A shared text of a few kilobytes once unpacked to a fifteen-million-character name that froze the save window.
TEST_F(SaveFormat, ASavesNameAndDateAreCutHoweverLongTheyWereWritten) {
  // Together about 15.5 million bytes, under the 16 MiB (16,777,216) limit on unpacked text. Any
  // longer and the save would be refused before the cuts were reached.
  const std::string name(15'000'000, 'x'), date(500'000, '1');
  const std::string packed =
      Packed(SaveJson(Repository("[]"), R"(,"Name":")" + name + R"(","TimeStamp":")" + date + R"(")"));
  ASSERT_LT(packed.size(), 100'000u) << "it is small to share";
  const std::optional<GameSave> save = DecompressContent(packed);
  ASSERT_TRUE(save);
  EXPECT_EQ(save->Name, std::string(16, 'x'));
  EXPECT_EQ(save->TimeStamp, std::string(32, '1'));
}

// Strangers' saves: seeded mutations of a good save at each layer, none of which may crash or hang.
TEST_F(SaveFormat, SurvivesTwentyThousandMutatedSaves) {
  SetLogLevel(LogLevel::Error);
  // A fixed seed gives the same mutations on each run, so a failure can be repeated.
  RandomSource rng(9);
  GameSave good = Sample();
  good.PreviewImage = frame::TextureToBase64(Image(4, 4));
  const std::string json = std::string(kVersionTag) + ToJson(good);
  const std::string packed = frame::CompressJson(json);
  const std::string contents = good.SavableData[0].Data;
  // Takes a copy of the text and gives it a few random edits. The generator is captured by
  // reference, so each call goes on with the sequence instead of repeating it.
  const auto mutate = [&rng](std::string text) {
    const int edits = rng.Range(1, 6);
    // An erase or a cut at 0 can empty the text, and then there is no index left to pick.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      // Indexing with `at` relies on Range leaving out its upper bound: ten bytes give 0 to 9.
      const size_t at = static_cast<size_t>(rng.Range(0, static_cast<int>(text.size())));
      constexpr std::string_view kPicks = "{}[]\",:0123456789eE-.nulltruefalse\\Aa=+/ ";
      switch (rng.Range(0, 5)) {
        case 0:
          text[at] = static_cast<char>(rng.Range(0, 256));
          break;
        case 1:
          // Characters that mean something in JSON or Base64, so that more of the damaged texts
          // get past the first check.
          text.insert(at, 1, kPicks[rng.Range(0, static_cast<int>(kPicks.size()))]);
          break;
        case 2:
          text.erase(at, static_cast<size_t>(rng.Range(1, 8)));
          break;
        case 3:
          text.resize(at);
          break;
        default:
          // Repeats a stretch of the text in place, which can double members or brackets; substr
          // stops at the end of the text by itself.
          text.insert(at, text.substr(at, static_cast<size_t>(rng.Range(1, 40))));
          break;
      }
    }
    return text;
  };
  int read = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    // The layers take turns: the packed text, the JSON under it, then the contents inside an
    // intact save.
    switch (i % 3) {
      case 0:
        text = mutate(packed);
        break;
      case 1:
        // Packed again after the edit, or GZip's own checksum would refuse nearly all of them
        // before the JSON was parsed.
        text = frame::CompressJson(mutate(json));
        break;
      default: {
        // A copy, so that damage does not build up in `good` from one round to the next.
        GameSave inner = good;
        inner.SavableData[0].Data = mutate(contents);
        text = CompressContent(inner);
      }
    }
    if (const std::optional<GameSave> save = DecompressContent(text)) {
      ++read;
      // The preview may be damaged in a save that is otherwise accepted; decoding it must still
      // give a picture of at least one pixel.
      EXPECT_GE(frame::Base64ToTexture(save->PreviewImage).Width, 1);
      for (const SaveData& record : save->SavableData) {
        // Acceptance is a promise to the loader: contents that DecompressContent let through must
        // parse again here.
        if (record.Key == kRepositoryKey && !record.Data.empty()) EXPECT_TRUE(ParseRepositoryData(record.Data));
      }
    }
  }
  // Some mutations are harmless; if none read, the run tested only the first refusal.
  EXPECT_GT(read, 100);
}

}  // namespace
}  // namespace sandbox
