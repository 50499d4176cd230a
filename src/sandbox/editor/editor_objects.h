#pragma once

// The character editor's pieces of data and scene: the dresses that restyle a part, the parts of the mannequin that
// take them, and the services that load the dresses and place the mannequin.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "world/messages/bus_messages.h"

namespace engine {
class Shape;
}

namespace sandbox {

using namespace engine;

// The colours a dress gives; a colour left out keeps what the part wears in that place.
struct DressMaterial {
  std::optional<Color> Body;
  std::optional<Color> Joint;
  std::optional<Color> Visor;
  std::optional<Color> Eyes;
};

// On each dress template: what it gives a part. The template's own shapes are its cell's picture.
class InEditorObject final : public Component {
 public:
  void Describe(Fields& fields) override;
  const DressMaterial& Material() const { return _material; }

 private:
  DressMaterial _material;
};

// On each restylable bone of the mannequin, beside its collider. Its shapes are sorted into the rig's four places by
// the colours the rig gave them, once, so a later dress never confuses two places that came to share a colour.
class InEditorCharacterPart final : public Component {
 public:
  void Describe(Fields& fields) override;
  void StartStep() override { Sort(); }

  bool Validate() const { return true; }
  void SetUpNewMesh(const InEditorObject& object, std::string key = {});

  world::PartType PartType = world::PartType::Body;
  // The key of the last dress it took; empty while it wears the rig's own.
  const std::string& Dress() const { return _dress; }
  Color ColorOf(int place) const;

  enum Place { kBody = 0, kJoint, kVisor, kEyes, kPlaces };

 private:
  void Sort();

  Color _body;
  Color _joint;
  Color _visor;
  Color _eyes;
  std::vector<std::pair<Ref<Shape>, int>> _renderer;
  bool _sorted = false;
  std::string _dress;
};

// One dress of the editor's inventory. Price and kind are the designers' and unread.
class EditorObjectInfo final : public DataAsset {
 public:
  enum class Type { CharacterPart = 0, Prop = 1 };
  void Describe(Fields& fields) override;

  std::string KeyInfo;
  int Price = 0;
  Type ObjectInfoType = Type::CharacterPart;
  // The dress template, written as a file path; the extension is dropped wherever it appears.
  std::string ObjectPath;
};

class IEditorObjectsData : public Interface {
 public:
  virtual const std::vector<Asset<EditorObjectInfo>>& ObjectsInfo() const = 0;
};

class EditorObjectsData final : public DataAsset, public IEditorObjectsData {
 public:
  void Describe(Fields& fields) override;
  const std::vector<Asset<EditorObjectInfo>>& ObjectsInfo() const override { return _objectsInfo; }

 private:
  std::vector<Asset<EditorObjectInfo>> _objectsInfo;
};

// One tab: its icon and its dresses in cell order.
class EditorPanelData final : public DataAsset {
 public:
  void Describe(Fields& fields) override;

  std::string PanelIco;
  std::vector<Asset<EditorObjectInfo>> EditorObjectInfo;
};

// The tabs, in order.
class EditorPanels final : public DataAsset {
 public:
  void Describe(Fields& fields) override;

  std::vector<Asset<EditorPanelData>> Panels;
};

class IBaseCharacterData : public Interface {
 public:
  virtual const Template& BaseCharacter() const = 0;
  virtual const Template& CharacterVisualize() const = 0;
};

class BaseCharacterData final : public DataAsset, public IBaseCharacterData {
 public:
  void Describe(Fields& fields) override;
  const Template& BaseCharacter() const override { return _baseCharacter; }
  const Template& CharacterVisualize() const override { return _characterVisualize; }

 private:
  Template _baseCharacter;
  Template _characterVisualize;
};

class IEditorObjectsProvider : public Interface {
 public:
  // By KeyInfo.
  virtual const std::map<std::string, Ref<InEditorObject>>& InEditorObjects() const = 0;
};

// Loads every dress at initialise, each once, kept hidden under the scope for the life of the scene.
class EditorObjectsProvider final : public Service, public IEditorObjectsProvider {
 public:
  explicit EditorObjectsProvider(const IEditorObjectsData& data) : _editorObjectsData(data) {}
  void Initialize() override;
  void Dispose() override;
  const std::map<std::string, Ref<InEditorObject>>& InEditorObjects() const override { return _initializedObject; }

  // The template path of ObjectPath: every ".json" taken out.
  static std::string TemplatePath(std::string objectPath);

 private:
  const IEditorObjectsData& _editorObjectsData;
  std::map<std::string, Ref<InEditorObject>> _initializedObject;
};

// Opens the editor's HUD and stands the mannequin where its template says.
class CreatingCharacterService final : public Service {
 public:
  explicit CreatingCharacterService(const IBaseCharacterData& data) : _baseCharacterData(data) {}
  void Initialize() override;
  Ref<SceneObject> Character() const { return _character; }

 private:
  const IBaseCharacterData& _baseCharacterData;
  Ref<SceneObject> _character;
};

}  // namespace sandbox
