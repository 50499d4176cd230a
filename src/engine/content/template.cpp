/*
 * Builds a tree of scene objects from a content file. MakeObject creates the objects and their
 * components, then ReadComponents walks the same tree again and fills the component fields, once
 * whatever they refer to exists. Instantiate goes on to run Create on the components through
 * Awaken, while InstantiateInert stops before that. Both passes must visit the entries in the same
 * order, since the second pairs them by index.
 */
#include "engine/content/template.h"

#include "engine/content/content.h"
#include "engine/content/fields.h"
#include "engine/scene/world.h"

namespace engine {

// Builds one copy in two passes, so that a field can refer to an object or a component written after it.
class TemplateCopy {
 public:
  static Ref<SceneObject> Build(const std::string& path, const Placement& placement) {
    const Node document = World::Current().Files().Read(path);
    // "enemies/bat" gives the name "bat". Without a slash, rfind returns npos and adding 1 wraps
    // to 0, so the whole path is used.
    TemplateCopy copy(SceneObject::Create(path.substr(path.rfind('/') + 1), placement.Parent));
    try {
      copy.MakeObject(document, *copy._root);
      // Comes after MakeObject, which writes the file's own position and rotation and would
      // overwrite these.
      if (placement.Position) copy._root->SetPosition(*placement.Position);
      if (placement.Rotation) copy._root->SetRotation(*placement.Rotation);
      copy._root->UpdateActiveFlags();
      copy.ReadComponents(document, *copy._root);
    } catch (...) {
      copy._root->Destroy();
      throw;
    }
    return copy._root;
  }

  static void Awaken(SceneObject& root) {
    for (const Ref<Component>& component : root.ComponentsInChildren()) component->Create();
  }

 private:
  explicit TemplateCopy(Ref<SceneObject> root) : _root(root) {}

  void MakeObject(const Node& node, SceneObject& object) {
    Fields fields(node);
    fields("name", object._name);
    fields("position", object._local.Position);
    fields("rotation", object._local.Rotation);
    fields("scale", object._local.Scale);
    fields("active", object._activeSelf);
    fields("tag", object._tag);
    fields.Check(object._tag.empty() || IsKnownTag(object._tag), "the tag is not listed in engine/layers");
    if (const auto layer = fields.Take("layer")) {
      object._layer = detail::ReadLayer(*layer);
    } else if (&object != _root.Get()) {
      // The parent's layer is settled by now, as MakeObject finishes an object's own fields before
      // it makes the children.
      object._layer = object._parent->_layer;
    }

    const auto components = fields.Take("components");
    const auto children = fields.Take("children");
    fields.RefuseUnknown();
    for (size_t i = 0; components && i < components->MapSize(); ++i) MakeComponent((*components)[i], object);
    for (size_t i = 0; children && i < children->MapSize(); ++i) {
      const Node child = (*children)[i];
      MakeObject(child, *SceneObject::Create(std::string(child.Key()), &object));
    }
  }

  // The key is the class, unless a "type" names another; "#2" and the like tell apart several of one class.
  static void MakeComponent(const Node& node, SceneObject& object) {
    const auto named = node.Member("type");
    // The key "Sprite#2" becomes "Sprite"; a key without "#" is used whole, because substr accepts
    // npos as a length.
    const detail::RegisteredType& type =
        detail::FindType(node, named ? named->AsText() : node.Key().substr(0, node.Key().find('#')));
    object.Attach(detail::MakeAs<Component>(node, type), type.Steps);
  }

  void ReadComponents(const Node& node, SceneObject& object) {
    const auto components = node.Member("components");
    // Entry i belongs to component i because MakeComponent attached them in file order. Without a
    // "components" entry there is nothing to loop over, so the empty optional is not dereferenced.
    for (size_t i = 0; i < object._components.size(); ++i) {
      Node entry = (*components)[i];
      entry.Holder = &object;
      entry.CopyRoot = _root.Get();
      Fields fields(entry);
      // The first pass has used "type" already; taking it here keeps RefuseUnknown from rejecting
      // it.
      fields.Take("type");
      fields("enabled", object._components[i]->_enabled);
      object._components[i]->Describe(fields);
      fields.RefuseUnknown();
    }
    const auto children = node.Member("children");
    for (size_t i = 0; i < object._children.size(); ++i) ReadComponents((*children)[i], *object._children[i]);
  }

  Ref<SceneObject> _root;
};

Template::Template(std::string path) : _path(std::move(path)) {
  if (World::Current().Files().IsAsset(_path)) throw ContentError(_path + ".json: it is a data asset, not a template");
}

Ref<SceneObject> Template::Instantiate(const Placement& placement) const {
  if (_path.empty()) throw ContentError("a template that was never set cannot be copied");
  const Ref<SceneObject> root = TemplateCopy::Build(_path, placement);
  TemplateCopy::Awaken(*root);
  return root;
}

Ref<SceneObject> Template::InstantiateInert() const { return TemplateCopy::Build(_path, {}); }

void Template::RefuseCopy(SceneObject& root, const std::type_info& missing) const {
  // The copy is complete and awake by now and the caller gets no handle to it, so it is destroyed
  // before the throw.
  root.Destroy();
  throw ContentError(fmt::format("{}.json: its root needs a {}", _path, TypeName(missing)));
}

}  // namespace engine
