#pragma once

// The promotion: looping flip-book tiles of our other toys. The menu's tile opens the promotion window; each tile of
// the window opens its store link, and a tile without one does nothing.

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/reactive/signal.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/ui_view.h"
#include "frame/windows/window_base.h"

namespace engine {
class Button;
}
namespace frame {
class Analytics;
}
namespace sandbox {
class ItemPicture;
}

namespace meta {

using namespace engine;

// A looping film of pictures, each drawn from one of our templates.
class FlipBookClip final : public DataAsset {
 public:
  void Describe(Fields& fields) override;

  std::vector<std::string> Frames;
  float FramesPerSecond = 4;
};

struct PromData {
  void Describe(Fields& fields);

  std::string Url;
  // For analytics only.
  std::string GameName;
  Asset<FlipBookClip> VideoClip;
};

class PromoElement final : public Component {
 public:
  void Describe(Fields& fields) override;
  void Inject(Scope& scope) override;
  void StartStep() override;
  // Does nothing while the tile is inactive, or without a film. As a button the tile only tells Clicked and opens no
  // link.
  void Init(std::string url, const Asset<FlipBookClip>& videoClip, std::string promGameName, bool initAsButton);
  const Signal<>& Clicked() const { return _clicked; }
  // The frame on show, -1 before the film starts.
  int FrameIndex() const { return _frame; }

  Ref<sandbox::ItemPicture> Image;
  Ref<Button> Button;

 private:
  void OnClick();

  std::string _url;
  std::string _promGameName;
  bool _initAsButton = false;
  Asset<FlipBookClip> _clip;
  Ref<frame::Analytics> _analytics;
  int _frame = -1;
  Lifetime _video;
  Signal<> _clicked;
};

class PromoView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Template PromoPrefab;
  std::vector<PromData> PromDat;
  Ref<SceneObject> Holder1;
  Ref<SceneObject> Holder2;
  int MaxCountInOneRow = 4;
  Ref<Button> Close;
};

class PromoController final : public frame::UiController<PromoView> {
 public:
  // Its tiles are injected from the scope it stands in.
  explicit PromoController(Scope& scope) : _scope(&scope) {}

  void Start() override;
  void Dispose() override { _lifetime.EndActivities(); }
  void OnClose();
  // A tile for record `index` under `parent`, started with its film.
  Ref<PromoElement> CreatePromoVideo(size_t index, Ref<SceneObject> parent);

 protected:
  void OnShow() override;

 private:
  Ref<Scope> _scope;
  std::vector<Ref<PromoElement>> _promoElements;
  Lifetime _lifetime;
};

class PromoWindow final : public frame::WindowBase, public frame::IPopUp {
 public:
  std::string Name() const override { return "PromoWindow"; }

 protected:
  void AddControllers() override { AddController<PromoController>(); }
};

}  // namespace meta
