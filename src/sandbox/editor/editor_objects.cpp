/*
 * Loads every dress as an inert object, indexes it by its key and recolours mannequin parts from
 * it. A part sorts its shapes into body, joint, visor and eyes by their original colours, once,
 * and each later dress paints through that sorting. The provider owns the loaded copies from
 * Initialize to Dispose. The Describe methods bind the data fields and state which of them content
 * must give.
 */
#include "sandbox/editor/editor_objects.h"

#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/render/shape.h"
#include "engine/scene/world.h"
#include "frame/windows/window_messages.h"
#include "sandbox/editor/editor_hud.h"

namespace sandbox {

REGISTER_TYPE(InEditorObject);
REGISTER_TYPE(InEditorCharacterPart);
REGISTER_TYPE(EditorObjectInfo);
REGISTER_TYPE(EditorObjectsData);
REGISTER_TYPE(EditorPanelData);
REGISTER_TYPE(EditorPanels);
REGISTER_TYPE(BaseCharacterData);

void InEditorObject::Describe(Fields& fields) {
  fields("_body", _material.Body);
  fields("_joint", _material.Joint);
  fields("_visor", _material.Visor);
  fields("_eyes", _material.Eyes);
  // Each colour is optional by itself, but a dress with none would change nothing when dropped.
  fields.Check(_material.Body || _material.Joint || _material.Visor || _material.Eyes,
               "a dress gives at least one colour");
}

void InEditorCharacterPart::Describe(Fields& fields) {
  REQUIRED_FIELD(PartType);
  // The rig's colours, as its vars give them: how the part's shapes are told apart.
  REQUIRED_FIELD(_body);
  REQUIRED_FIELD(_joint);
  FIELD(_visor);
  FIELD(_eyes);
}

void InEditorCharacterPart::Sort() {
  // Sorting must happen once, before the first dress is applied: afterwards the shapes no longer
  // have the rig's colours and could not be matched again.
  if (_sorted) return;
  _sorted = true;
  // The order is that of the place indices, and SetUpNewMesh lists its colours in the same order;
  // the two must change together.
  const Color places[kPlaces] = {_body, _joint, _visor, _eyes};
  for (const Ref<Shape>& shape : Self().GetAll<Shape>()) {
    for (int place = 0; place < kPlaces; ++place) {
      // The match is exact and the first place wins: if the visor has the body's colour, its
      // shapes count as body. A shape that matches no place is not recorded, so no dress ever
      // recolours it.
      if (shape->GetColor() == places[place]) {
        _renderer.emplace_back(shape, place);
        break;
      }
    }
  }
}

// Reads the colour from the first living shape of that place. Before the first dress nothing is
// sorted yet, so the rig's own colour is the answer, as it is for a place without shapes.
Color InEditorCharacterPart::ColorOf(int place) const {
  for (const auto& [shape, at] : _renderer) {
    if (at == place && shape) return shape->GetColor();
  }
  return place == kBody ? _body : place == kJoint ? _joint : place == kVisor ? _visor : _eyes;
}

void InEditorCharacterPart::SetUpNewMesh(const InEditorObject& object, std::string key) {
  Sort();
  const DressMaterial material = object.Material();
  const std::optional<Color> places[kPlaces] = {material.Body, material.Joint, material.Visor, material.Eyes};
  for (const auto& [shape, place] : _renderer) {
    // A colour the dress does not give leaves those shapes as they are. After a dress with body
    // and visor, one with only a body changes the body and keeps the earlier visor.
    if (shape && places[place]) shape->SetColor(*places[place]);
  }
  _dress = std::move(key);
}

void EditorObjectInfo::Describe(Fields& fields) {
  REQUIRED_FIELD(KeyInfo);
  FIELD(Price);
  FIELD(ObjectInfoType);
  REQUIRED_FIELD(ObjectPath);
  fields.Check(!KeyInfo.empty(), "KeyInfo names the dress");
}

void EditorObjectsData::Describe(Fields& fields) { REQUIRED_FIELD(_objectsInfo); }

void EditorPanelData::Describe(Fields& fields) {
  REQUIRED_FIELD(PanelIco);
  REQUIRED_FIELD(EditorObjectInfo);
}

void EditorPanels::Describe(Fields& fields) { REQUIRED_FIELD(Panels); }

void BaseCharacterData::Describe(Fields& fields) {
  FIELD(_baseCharacter);
  REQUIRED_FIELD(_characterVisualize);
}

std::string EditorObjectsProvider::TemplatePath(std::string objectPath) {
  static constexpr std::string_view kExtension = ".json";
  // Removes the extension wherever it occurs, so "hats/red.json" becomes "hats/red". The search
  // goes on from the cut, where the rest of the text has moved up.
  for (size_t at = objectPath.find(kExtension); at != std::string::npos; at = objectPath.find(kExtension, at)) {
    objectPath.erase(at, kExtension.size());
  }
  return objectPath;
}

void EditorObjectsProvider::Initialize() {
  for (const Asset<EditorObjectInfo>& info : _editorObjectsData.ObjectsInfo()) {
    LogInfo("Editor dress {}", info->ObjectPath);
    // Loaded inert: the dress is read for its colours and never stands in the scene.
    const Ref<SceneObject> copy = Template(TemplatePath(info->ObjectPath)).InstantiateInert();
    const Ref<InEditorObject> object = copy->Get<InEditorObject>();
    // A rejected copy is destroyed here because Dispose reaches only what the map holds. The other
    // dresses still load.
    if (!object) {
      LogError("The dress {} has no InEditorObject", info->ObjectPath);
      copy->Destroy();
      continue;
    }
    LogInfo("Editor dress {} loaded as {}", info->KeyInfo, copy->Name());
    // On a repeated key emplace leaves the first dress in place, and the later copy is destroyed.
    if (!_initializedObject.emplace(info->KeyInfo, object).second) {
      LogError("Two editor dresses share the key {}", info->KeyInfo);
      copy->Destroy();
    }
  }
}

void EditorObjectsProvider::Dispose() {
  for (const auto& [key, object] : _initializedObject) {
    // A dress may have been destroyed by something else already. Clearing the map afterwards makes
    // a second Dispose harmless.
    if (object) object->Self().Destroy();
  }
  _initializedObject.clear();
}

void CreatingCharacterService::Initialize() {
  // The window can open before the character exists, since a cell looks for its target only when a
  // drag ends.
  frame::OpenWindow<EditorHud>();
  _character = _baseCharacterData.CharacterVisualize().Instantiate();
}

}  // namespace sandbox
