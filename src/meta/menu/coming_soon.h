#pragma once

// The menu's strip of sandbox items: new ones, ones already out, and ones still to come.

#include <cstdint>
#include <vector>

#include "engine/container/scope.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/ui_view.h"

namespace engine {
class Icon;
}
namespace frame {
class ObjectDataSo;
}

namespace meta {

using namespace engine;

struct ComingSoonModel {
  enum class States : uint8_t { New = 0, NormalOpened = 1, ComingSoon = 2 };

  void Describe(Fields& fields);

  // A glyph of the icon font for an item still to come.
  std::string BlockedPreview = "help";
  Asset<frame::ObjectDataSo> Data;
  States State = States::ComingSoon;
};

class ComingSoonItem final : public Component {
 public:
  void Describe(Fields& fields) override;

  Ref<Icon> OpenedPreview;
  Ref<SceneObject> New;
  Ref<Icon> ComingSoonImage;
};

class ComingSoonView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<SceneObject> Content;
  Template ComingPrefab;
  std::vector<ComingSoonModel> Models;
};

class ComingSoonPresenter {
 public:
  ComingSoonPresenter(ComingSoonItem& view, const ComingSoonModel& model) : _view(&view), _model(model) {}

  // Throws std::out_of_range for a state that is none of the three.
  void Enable();
  void Dispose() { _disposable.EndActivities(); }

 private:
  Ref<ComingSoonItem> _view;
  const ComingSoonModel& _model;
  Lifetime _disposable;
};

class ComingSoonController final : public frame::UiController<ComingSoonView> {
 public:
  void Start() override;
  void Dispose() override;

 private:
  std::vector<std::unique_ptr<ComingSoonPresenter>> _presenters;
};

}  // namespace meta
