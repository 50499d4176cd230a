/*
 * Converts saves between their structs, JSON and the compressed text that is stored or shared. A
 * save is JSON within JSON: each record's Data is a string that holds a JSON text of its own, read
 * by ParseRepositoryData or ParseCameraSettings according to its key. CompressContent writes the
 * outer text, and DecompressContent reverses it and checks the inner records too before it accepts
 * the save. Parsing bounds the nesting first, then fills a struct member by member; failures give
 * nullopt rather than a half-read result. Absent members keep their defaults.
 */
#include "sandbox/save/game_save.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/utf8.h"
#include "frame/utils/text_packing.h"

namespace sandbox {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

// How deep brackets nest outside strings; a parser need never see a text that nests past the bound.
int DepthOf(std::string_view json) {
  // Tracks the current and the greatest depth: [[1],[2]] gives 2, and {"a":"[["} gives 1 because
  // brackets inside a string do not count.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : json) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') inString = true;
    if (c == '{' || c == '[') deepest = std::max(deepest, ++depth);
    if (c == '}' || c == ']') --depth;
  }
  return deepest;
}

std::optional<Json> ParseBounded(std::string_view json, std::string_view what) {
  // Tested on the raw text, before the parser builds anything from it. An inner Data text is only
  // a string at this stage and is measured when it is parsed itself.
  if (DepthOf(json) > kMaxJsonDepth) {
    LogWarning("a save's {} nests deeper than {}", what, kMaxJsonDepth);
    return std::nullopt;
  }
  // The false turns exceptions off; broken JSON comes back as a discarded value, which the next
  // test catches.
  Json parsed = Json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    LogWarning("a save's {} is not a JSON object", what);
    return std::nullopt;
  }
  return parsed;
}

// Reading fails at the first member of the wrong type; the exception carries the member's name.
struct WrongType : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Null means the member is absent. A member whose value is JSON null is found, and each reader
// decides what to do with it.
const Json* Member(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

// JSON null counts as an empty string here, whereas the number and boolean readers reject it.
void Read(const Json& object, const char* name, std::string& out) {
  const Json* member = Member(object, name);
  if (!member) return;
  if (member->is_null()) {
    out.clear();
  } else if (member->is_string()) {
    out = member->get<std::string>();
  } else {
    throw WrongType(name);
  }
}

void Read(const Json& object, const char* name, float& out) {
  const Json* member = Member(object, name);
  if (!member) return;
  if (!member->is_number()) throw WrongType(name);
  // A double past a float's range would be undefined to convert; it is infinite, and the loaders skip it.
  const double value = member->get<double>();
  constexpr double kLargest = std::numeric_limits<float>::max();
  // For example, 1e300 becomes infinity and -1e300 minus infinity, which HasSanePosition refuses
  // in a position.
  out = std::isnan(value)            ? std::numeric_limits<float>::quiet_NaN()
        : std::abs(value) > kLargest ? std::copysign(std::numeric_limits<float>::infinity(), value)
                                     : static_cast<float>(value);
}

void Read(const Json& object, const char* name, bool& out) {
  const Json* member = Member(object, name);
  if (!member) return;
  if (!member->is_boolean()) throw WrongType(name);
  out = member->get<bool>();
}

// A vector and a quaternion are both records of their components by name: X, Y, Z, and W where there is one.
template <class T>
concept Components = std::is_same_v<T, JsonVector3> || std::is_same_v<T, JsonQuaternion>;

// Declared ahead of the templates below, which call them by plain name. They sit in an unnamed
// namespace, where argument-dependent lookup on the structs would not find them.
void ReadFrom(const Json& json, Components auto& v);
void ReadFrom(const Json& json, TransformData& t);
void ReadFrom(const Json& json, CharacterExtraData& d);
void ReadFrom(const Json& json, CharacterSaveData& d);
void ReadFrom(const Json& json, ObjectSaveData& d);
void ReadFrom(const Json& json, SaveData& d);

// Fills the record in place, so components absent from the JSON keep the values it already had.
// Null is not an object and throws.
template <class T>
void ReadRecord(const Json& object, const char* name, T& out) {
  const Json* member = Member(object, name);
  if (!member) return;
  if (!member->is_object()) throw WrongType(name);
  ReadFrom(*member, out);
}

template <class T>
void ReadList(const Json& object, const char* name, std::vector<T>& out) {
  const Json* member = Member(object, name);
  if (!member) return;
  // Cleared once the member is known to exist: a list in the text replaces the defaults instead of
  // adding to them, and null gives an empty list.
  out.clear();
  if (member->is_null()) return;
  if (!member->is_array()) throw WrongType(name);
  for (const Json& item : *member) {
    if (!item.is_object()) throw WrongType(name);
    // Each item starts as a default element in the list and is filled there. If one item is wrong,
    // the exception gives up the whole list.
    ReadFrom(item, out.emplace_back());
  }
}

void ReadFrom(const Json& json, Components auto& v) {
  Read(json, "X", v.X);
  Read(json, "Y", v.Y);
  Read(json, "Z", v.Z);
  // Compiled only for types with a W, so a vector and a quaternion share this one reader.
  if constexpr (requires { v.W; }) Read(json, "W", v.W);
}

void ReadFrom(const Json& json, TransformData& t) {
  ReadRecord(json, "Position", t.Position);
  ReadRecord(json, "Rotation", t.Rotation);
  ReadRecord(json, "Scale", t.Scale);
}

void ReadFrom(const Json& json, CharacterExtraData& d) {
  ReadRecord(json, "BodyTransformData", d.BodyTransformData);
  Read(json, "Health", d.Health);
  Read(json, "IsDancing", d.IsDancing);
  ReadRecord(json, "TargetRotation", d.TargetRotation);
}

void ReadFrom(const Json& json, CharacterSaveData& d) {
  Read(json, "FactoryId", d.FactoryId);
  ReadRecord(json, "ExtraData", d.ExtraData);
}

void ReadFrom(const Json& json, ObjectSaveData& d) {
  Read(json, "FactoryId", d.FactoryId);
  ReadRecord(json, "TransformData", d.Transform);
}

void ReadFrom(const Json& json, SaveData& d) {
  Read(json, "Key", d.Key);
  Read(json, "Data", d.Data);
}

// Runs fill on the parsed object and turns its WrongType into a logged nullopt. The partly filled
// record is dropped, so callers see a complete read or none. The text named by what appears only
// in the log.
template <class T, class Fill>
std::optional<T> ParseRecord(std::string_view json, std::string_view what, Fill fill) {
  const std::optional<Json> parsed = ParseBounded(json, what);
  if (!parsed) return std::nullopt;
  T record;
  try {
    fill(*parsed, record);
  } catch (const WrongType& member) {
    LogWarning("a save's {} has \"{}\" of the wrong type", what, member.what());
    return std::nullopt;
  }
  return record;
}

// JSON cannot hold NaN or infinity; a number that went bad in play is written as 0 rather than as null.
float Finite(float value) { return std::isfinite(value) ? value : 0; }

// Braces made of pairs that begin with a string become a JSON object, and the ordered type keeps
// the members as written here. The names must match those in the ReadFrom functions.
Ordered ToOrdered(const Components auto& v) {
  Ordered record = {{"X", Finite(v.X)}, {"Y", Finite(v.Y)}, {"Z", Finite(v.Z)}};
  if constexpr (requires { v.W; }) record["W"] = Finite(v.W);
  return record;
}
Ordered ToOrdered(const TransformData& t) {
  return {{"Position", ToOrdered(t.Position)}, {"Rotation", ToOrdered(t.Rotation)}, {"Scale", ToOrdered(t.Scale)}};
}
Ordered ToOrdered(const ObjectSaveData& d) {
  return {{"FactoryId", d.FactoryId}, {"TransformData", ToOrdered(d.Transform)}};
}
Ordered ToOrdered(const CharacterSaveData& d) {
  const CharacterExtraData& extra = d.ExtraData;
  return {{"FactoryId", d.FactoryId},
          {"ExtraData",
           {{"BodyTransformData", ToOrdered(extra.BodyTransformData)},
            {"Health", Finite(extra.Health)},
            {"IsDancing", extra.IsDancing},
            {"TargetRotation", ToOrdered(extra.TargetRotation)}}}};
}

template <class T>
Ordered ListOf(const std::vector<T>& items) {
  // Made an array explicitly, so that an empty list is written as [] and not as null.
  Ordered list = Ordered::array();
  for (const T& item : items) list.push_back(ToOrdered(item));
  return list;
}

// Broken UTF-8 in a name is shown as U+FFFD rather than stopping the save.
std::string Dump(const Ordered& json) { return json.dump(-1, ' ', false, Ordered::error_handler_t::replace); }

// Writes one code point in one to four bytes: the first byte's high bits tell the length, and each
// further byte carries six bits. U+20AC takes the third branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Scales to unit length, so (0, 0, 0, 2) gives W = 1. A length near zero has no direction to keep,
// and one that is NaN or overflows cannot be divided by; both give the default Quat(). Note that
// Quat takes W first.
Quat JsonQuaternion::AsQuat() const {
  const float length = std::sqrt(X * X + Y * Y + Z * Z + W * W);
  if (!std::isfinite(length) || length < 1e-6f) return Quat();
  return Quat(W / length, X / length, Y / length, Z / length);
}

// Position and rotation are the world's while scale is local; Set writes them back in the same
// spaces.
TransformData TransformData::From(const SceneObject& transform) {
  return {JsonVector3::From(transform.Position()), JsonQuaternion::From(transform.Rotation()),
          JsonVector3::From(transform.LocalScale())};
}

void TransformData::Set(SceneObject& target) const {
  target.SetPosition(Position.AsVec());
  target.SetRotation(Rotation.AsQuat());
  target.SetLocalScale(Scale.AsVec());
}

bool TransformData::HasSanePosition() const {
  // isfinite rejects NaN and both infinities, and the bound holds on either side of zero, the
  // limit itself included.
  const auto sane = [](float c) { return std::isfinite(c) && std::abs(c) <= kMaxSavedCoordinate; };
  return sane(Position.X) && sane(Position.Y) && sane(Position.Z);
}

// The first record with the key wins if there are several. The pointer leads into SavableData and
// must not be kept across a change to that list.
const SaveData* GameSave::Find(std::string_view key) const {
  const auto found = std::ranges::find(SavableData, key, &SaveData::Key);
  return found == SavableData.end() ? nullptr : &*found;
}

std::string ToJson(const GameSave& save) {
  Ordered records = Ordered::array();
  // Data is already JSON text and goes in as a string, so its quotes are escaped; readers have to
  // parse it a second time.
  for (const SaveData& data : save.SavableData) records.push_back({{"Key", data.Key}, {"Data", data.Data}});
  return Dump({{"SavableData", records},
               {"PreviewImage", save.PreviewImage},
               {"Name", save.Name},
               {"TimeStamp", save.TimeStamp}});
}

std::string ToJson(const RepositoryData& data) {
  return Dump({{"CharacterSaveDatas", ListOf(data.CharacterSaveDatas)},
               {"ObjectSaveDatas", ListOf(data.ObjectSaveDatas)},
               {"WeaponSaveDatas", ListOf(data.WeaponSaveDatas)}});
}

std::string ToJson(const CameraSettingsSaveData& data) {
  return Dump({{"Zoom", Finite(data.Zoom)}, {"targetTransform", ToOrdered(data.TargetTransform)}});
}

std::optional<GameSave> ParseGameSave(std::string_view json) {
  std::optional<GameSave> save = ParseRecord<GameSave>(json, "text", [](const Json& j, GameSave& s) {
    ReadList(j, "SavableData", s.SavableData);
    Read(j, "PreviewImage", s.PreviewImage);
    Read(j, "Name", s.Name);
    Read(j, "TimeStamp", s.TimeStamp);
  });
  // Whatever a file or a stranger's text says, a name and a date are only ever short labels.
  if (save) {
    // Too long a name or date is shortened and the save stays usable, while too large a preview,
    // tested below, refuses the whole save.
    save->Name = CutName(save->Name);
    save->TimeStamp = CutText(save->TimeStamp, kMaxDateUnits);
  }
  if (save && save->PreviewImage.size() > kMaxPreviewText) {
    LogWarning("a save's preview is larger than {} characters", kMaxPreviewText);
    return std::nullopt;
  }
  return save;
}

std::optional<RepositoryData> ParseRepositoryData(std::string_view json) {
  std::optional<RepositoryData> data = ParseRecord<RepositoryData>(json, "contents", [](const Json& j, auto& d) {
    ReadList(j, "CharacterSaveDatas", d.CharacterSaveDatas);
    ReadList(j, "ObjectSaveDatas", d.ObjectSaveDatas);
    ReadList(j, "WeaponSaveDatas", d.WeaponSaveDatas);
  });
  // The bound is on the three lists together, so lists that would each pass alone can still be
  // refused.
  if (data && data->CharacterSaveDatas.size() + data->ObjectSaveDatas.size() + data->WeaponSaveDatas.size() >
                  kMaxSavedEntities) {
    LogWarning("a save holds more than {} things", kMaxSavedEntities);
    return std::nullopt;
  }
  return data;
}

std::optional<CameraSettingsSaveData> ParseCameraSettings(std::string_view json) {
  return ParseRecord<CameraSettingsSaveData>(json, "camera", [](const Json& j, CameraSettingsSaveData& d) {
    Read(j, "Zoom", d.Zoom);
    ReadRecord(j, "targetTransform", d.TargetTransform);
  });
}

std::string CompressContent(const GameSave& save) {
  // The tag goes in front of the JSON before compression, so the text is no plain JSON until
  // ValidateVersion has removed it.
  return frame::CompressJson(std::string(kVersionTag) + ToJson(save));
}

std::string ValidateVersion(std::string text) {
  // The search resumes at the same index because erasing moves the following text there; two tags
  // in a row are both removed. A text without the tag comes back unchanged.
  for (size_t at = text.find(kVersionTag); at != std::string::npos; at = text.find(kVersionTag, at)) {
    text.erase(at, kVersionTag.size());
  }
  return text;
}

std::optional<GameSave> DecompressContent(std::string_view text) {
  // Measured on the compressed text, so an oversized one is refused before any work is spent on
  // unpacking it.
  if (text.size() > kMaxSaveText) {
    LogWarning("a save text is longer than {} bytes", kMaxSaveText);
    return std::nullopt;
  }
  const std::string json = ValidateVersion(frame::DecompressJson(text));
  // An empty result ends here without a message from this function.
  if (json.empty()) return std::nullopt;
  std::optional<GameSave> save = ParseGameSave(json);
  if (!save) return std::nullopt;
  bool ours = false;
  // Goes through all the records, duplicates included, not just the one Find would return. Records
  // under other keys are left unread, but they do not make the save count as ours.
  for (const SaveData& record : save->SavableData) {
    const bool repository = record.Key == kRepositoryKey, camera = record.Key == kCameraKey;
    ours = ours || repository || camera;
    // An empty record loads nothing, which is allowed; any other must read.
    if (record.Data.empty()) continue;
    // The inner texts are parsed only to see that they read; the results are dropped, and the
    // caller gets Data still as text.
    if ((repository && !ParseRepositoryData(record.Data)) || (camera && !ParseCameraSettings(record.Data))) {
      return std::nullopt;
    }
  }
  if (!ours) {
    LogWarning("a save holds no record of the sandbox or its camera");
    return std::nullopt;
  }
  return save;
}

// Counts UTF-16 units, so a character from U+10000 up costs two and is kept whole or not at all.
// With most = 3, a letter and two such characters would need 5 units, so the letter and the first
// one stay.
std::string CutText(std::string_view text, size_t most) {
  // No character takes more than four bytes, so what lies past this many cannot be kept: a huge text costs no more
  // than a short one.
  const std::string_view head = text.substr(0, 4 * (most + 1));
  std::string cut;
  size_t units = 0;
  for (const char32_t c : DecodeUtf8(head)) {
    units += c >= 0x10000 ? 2 : 1;
    if (units > most) break;
    AppendUtf8(cut, c);
  }
  return cut;
}

std::string CutName(std::string_view name) { return CutText(name, kMaxNameUnits); }

std::string ShortDate() {
  const std::time_t now = std::chrono::system_clock::to_time_t(Time().Calendar());
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  // strftime returns the length without the terminator, and 0 if the date does not fit the 32
  // bytes, which gives an empty string. The %x form follows the current C locale, so the text is a
  // label to show and not a date to parse.
  return std::string(text.data(), std::strftime(text.data(), text.size(), "%x", &local));
}

}  // namespace sandbox
