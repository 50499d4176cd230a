#pragma once

// The records of a sandbox save and the text they are kept as. A save is JSON, the tag "&VERSION=0.1&" in front,
// GZip-compressed and written as Base64, so that any GZip, Base64 and JSON tool reads what we write and we read
// what they write. Saves come from strangers too (a shared save is pasted text), so reading is bounded and checks
// every member's type; what it refuses is logged as a warning.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {
class SceneObject;
}

namespace sandbox {

using namespace engine;

inline constexpr std::string_view kVersionTag = "&VERSION=0.1&";
inline constexpr std::string_view kRepositoryKey = "SandboxRepositorySaver";
inline constexpr std::string_view kCameraKey = "CameraController";
inline constexpr std::string_view kAutoSaveName = "自动保存";
// The side of a save's square picture of the yard, in pixels.
inline constexpr int kPreviewPixels = 256;

// Beyond any of these a text holds no save.
inline constexpr size_t kMaxSaveText = 16 * 1024 * 1024;
inline constexpr int kMaxJsonDepth = 32;
inline constexpr size_t kMaxPreviewText = 4 * 1024 * 1024;
inline constexpr size_t kMaxSavedEntities = 5000;
// Names shown for a slot are cut to this many UTF-16 code units, and dates to the second.
inline constexpr size_t kMaxNameUnits = 16;
inline constexpr size_t kMaxDateUnits = 32;
// No place in the yard lies farther out than this; a saved place beyond it is damage, not a position.
inline constexpr float kMaxSavedCoordinate = 10000;

struct JsonVector3 {
  float X = 0, Y = 0, Z = 0;

  static JsonVector3 From(Vec3 v) { return {v.x, v.y, v.z}; }
  Vec3 AsVec() const { return {X, Y, Z}; }
};

struct JsonQuaternion {
  float X = 0, Y = 0, Z = 0, W = 0;

  static JsonQuaternion From(Quat q) { return {q.x, q.y, q.z, q.w}; }
  // Normalised; a zero or non-finite record gives no turn at all.
  Quat AsQuat() const;
};

struct TransformData {
  JsonVector3 Position;
  JsonQuaternion Rotation;
  JsonVector3 Scale;

  // World position, world rotation, local scale.
  static TransformData From(const SceneObject& transform);
  // Sets them back in that order.
  void Set(SceneObject& target) const;
  // Finite and within kMaxSavedCoordinate: a place something may be put.
  bool HasSanePosition() const;
};

struct CharacterExtraData {
  TransformData BodyTransformData;
  float Health = 0;
  bool IsDancing = false;
  JsonQuaternion TargetRotation;
};

struct CharacterSaveData {
  std::string FactoryId;
  CharacterExtraData ExtraData;
};

// Objects (props and units) and weapons keep the same record.
struct ObjectSaveData {
  std::string FactoryId;
  TransformData Transform;
};
using WeaponSaveData = ObjectSaveData;

struct RepositoryData {
  std::vector<CharacterSaveData> CharacterSaveDatas;
  std::vector<ObjectSaveData> ObjectSaveDatas;
  std::vector<WeaponSaveData> WeaponSaveDatas;
};

struct CameraSettingsSaveData {
  float Zoom = 0;
  TransformData TargetTransform;
};

// One saveable service's state: its key and its own record as JSON text.
struct SaveData {
  std::string Key;
  std::string Data;

  bool operator==(const SaveData&) const = default;
};

struct GameSave {
  std::vector<SaveData> SavableData;
  // PNG as Base64; 100 characters or fewer count as no preview.
  std::string PreviewImage;
  std::string Name;
  std::string TimeStamp;

  // The first record under the key, or null.
  const SaveData* Find(std::string_view key) const;
  bool operator==(const GameSave&) const = default;
};

// JSON in the member order of the format, with no white space; a non-finite number is written as 0.
std::string ToJson(const GameSave& save);
std::string ToJson(const RepositoryData& data);
std::string ToJson(const CameraSettingsSaveData& data);

// Empty, with a warning saying why, for text that is not such a record: not JSON, nested too deep, a member of the
// wrong type, or past a bound. Members may stand in any order, unknown ones are ignored, missing ones keep their
// defaults, and a null string or list is empty. A save's name comes back cut by CutName and its date to
// kMaxDateUnits, however it was written.
std::optional<GameSave> ParseGameSave(std::string_view json);
std::optional<RepositoryData> ParseRepositoryData(std::string_view json);
std::optional<CameraSettingsSaveData> ParseCameraSettings(std::string_view json);

// The whole packed text of a save, pure ASCII.
std::string CompressContent(const GameSave& save);
// The save a packed text holds: white space round it is fine, the version tag may stand anywhere or nowhere. It
// must hold a record of ours, and each of our records must read.
std::optional<GameSave> DecompressContent(std::string_view text);
// Every version tag removed.
std::string ValidateVersion(std::string text);

// At most `most` UTF-16 code units, never half a pair; broken UTF-8 becomes U+FFFD.
std::string CutText(std::string_view text, size_t most);
// At most kMaxNameUnits.
std::string CutName(std::string_view name);
// The device's short date form of the calendar's day.
std::string ShortDate();

}  // namespace sandbox
