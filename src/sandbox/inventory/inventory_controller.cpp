/*
 * Builds the inventory from its panel data and keeps one page open at a time. Start calls Build,
 * which makes a tab, a page and a panel presenter per panel, a GroupPresenter per group and,
 * through Initialize, a cell per item that is not blocked. Cells are then indexed by FactoryId so
 * that TryEnable can reveal one later. Tab clicks come to OnPresenterButtonClicked, which swaps
 * the page; left swipes on the background, a page or a cell come to TryClose, which slides the
 * whole panel. View and SetResolver have to be in place before Initialize and Start.
 */
#include "sandbox/inventory/inventory_controller.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_signals.h"
#include "engine/ui/rect_box.h"
#include "engine/ui/scroll_view.h"
#include "frame/settings/graphic_settings.h"
#include "sandbox/inventory/blocked_presenters.h"
#include "sandbox/inventory/widgets.h"
#include "world/repository/sandbox_repository.h"

namespace sandbox {

REGISTER_TYPE(BlockedData);
REGISTER_TYPE(InventoryPanels);
REGISTER_TYPE(HideUiHorizontal);
REGISTER_TYPE(InventoryView);

namespace {

// The close swipe's end point is scaled by this before it is compared; an odd rule, kept as it plays.
constexpr float kCloseEndScale = 1.1f;

}  // namespace

void BlockedData::Describe(Fields& fields) {
  FIELD(BlockedWeapons);
  FIELD(BlockedCharacters);
  FIELD(BlockedStuff);
}

// Compares addresses, not contents: a second asset with the same data does not count as blocked.
bool BlockedData::Holds(const std::vector<Asset<frame::ObjectDataSo>>& list, const frame::ObjectDataSo& item) const {
  for (const Asset<frame::ObjectDataSo>& blocked : list) {
    if (blocked.get() == &item) return true;
  }
  return false;
}

void InventoryPanels::Describe(Fields& fields) { REQUIRED_FIELD(Panels); }

void HideUiHorizontal::Describe(Fields& fields) {
  REQUIRED_FIELD(_button);
  REQUIRED_FIELD(_rectTransform);
  FIELD(_closedSprite);
  FIELD(_openedSprite);
  FIELD(_img);
  FIELD(_openedPos);
  FIELD(_hidedPos);
  FIELD(_duration);
  fields.Check(_duration >= 0, "_duration is in seconds");
}

void HideUiHorizontal::StartStep() {
  _button->Clicked().Subscribe(*this, [this] { Process(); });
}

void HideUiHorizontal::Process() {
  const float target = _isShown ? _hidedPos : _openedPos;
  const Ref<RectBox> box = _rectTransform;
  // Stops a slide under way, so two tweens do not pull at the same offset. The new one starts from
  // where the box is: called at -200 on the way from 0 to -400, it goes back from -200 to 0.
  _slide.Kill();
  _slide = TweenTo(
               *this, [box] { return box->Offset().x; },
               [box](float x) {
                 if (box) box->SetOffset({x, box->Offset().y});
               },
               target, _duration)
               .SetTimeBase(TimeBase::Real);
  if (_img) _img->SetGlyph(_isShown ? _closedSprite : _openedSprite);
  // Flipped last, because the target and the sprite above are both picked from the old state.
  _isShown = !_isShown;
}

void InventoryView::Describe(Fields& fields) {
  REQUIRED_FIELD(OpenCloseGroup);
  FIELD(EventsTransform);
  REQUIRED_FIELD(Widget);
  REQUIRED_FIELD(ButtonHolder);
  REQUIRED_FIELD(ItemsContentHolder);
  REQUIRED_FIELD(ItemsContentPrefab);
  REQUIRED_FIELD(ButtonPrefab);
  // Optional: without a path here GroupPresenter::Add makes no locked cells, and locked items stay
  // hidden.
  FIELD(UnlockButtonPrefab);
  REQUIRED_FIELD(BG);
  FIELD(Active);
  FIELD(Inactive);
  REQUIRED_FIELD(MainButtonsHolder);
  REQUIRED_FIELD(HideUiHorizontal);
}

GroupPresenter::GroupPresenter(GroupKind kind, const frame::GroupData& data, SandboxInventoryPanelPresenter& panel,
                               InventoryController& inventory, Scope& resolver)
    : _kind(kind), _groupData(data), _panel(panel), _inventory(inventory), _resolver(resolver) {}

void GroupPresenter::Initialize() {
  const BlockedData& blocked = _inventory.BlockedObjects();
  const auto& blockedList = _kind == GroupKind::Character ? blocked.BlockedCharacters
                            : _kind == GroupKind::Weapon  ? blocked.BlockedWeapons
                                                          : blocked.BlockedStuff;
  if (_kind == GroupKind::Character) {
    // Changes only: the cells grey and come back as the character limit is reached and left.
    const auto& characters = _resolver.Get<world::ISandboxRepository>().Characters();
    characters.Count().Changed().Subscribe(_compositeDisposable, [this] {
      for (const auto& cell : _dropPresenter) cell->Check();
    });
  }
  for (const Asset<frame::ObjectDataSo>& item : _groupData.ObjectsDataSo) {
    // A blocked item gets no cell at all, so TryEnable cannot bring it up either; a locked one
    // gets a cell, hidden or with a lock.
    if (blocked.Holds(blockedList, *item)) continue;
    const frame::ObjectData& data = item->ObjectData();
    // Unlocked by its own flag or by a non-zero preference under its key. A missing preference
    // reads as 0 and an empty key is not looked up.
    const bool unlocked = data.IsUnlocked || (!data.UnlockKey.empty() && Prefs().GetInt(data.UnlockKey, 0) != 0);
    Add(data, unlocked);
  }
}

void GroupPresenter::Add(const frame::ObjectData& data, bool unlocked) {
  const Ref<ScrollView> page = _panel.ItemsContent();
  const Ref<SceneObject> content = page->Self().Find("Content");
  const Ref<DragNDropWidget> widget =
      _panel.Widget().Instantiate<DragNDropWidget>({.Parent = content ? content : Ref<SceneObject>(&page->Self())});
  // A locked character or weapon that no event hands out gets a locked cell, once the mode that unlocks it exists;
  // until then it stays hidden like a locked prop.
  const Template& unlockButton = _inventory.View->UnlockButtonPrefab;
  const bool lockedCell = !unlocked && !data.UnlockByEvent && !unlockButton.Path().empty();
  std::unique_ptr<BaseSandboxDragNDropPresenter> cell;
  switch (_kind) {
    case GroupKind::Character:
      // A locked character with the challenges scene present gets a lock and a preview; without
      // that scene it gets the ordinary cell, which stays disabled below.
      if (lockedCell && World::Current().HasScene(BlockedPresenterBase::kChallengesScene)) {
        cell = std::make_unique<BlockedCharacterPresenter>(*widget, data, unlockButton, *this);
      } else {
        cell = std::make_unique<CharacterDragNDropPresenter>(*widget, data, *this);
      }
      break;
    case GroupKind::Weapon:
      if (lockedCell && World::Current().HasScene(BlockedPresenterBase::kBunkerScene)) {
        cell = std::make_unique<BlockedWeaponPresenter>(*widget, data, unlockButton, *this);
      } else {
        cell = std::make_unique<WeaponDragNDropPresenter>(*widget, data, *this);
      }
      break;
    case GroupKind::Plain:
      cell = std::make_unique<DefaultDragNDropPresenter>(*widget, data, *this);
      break;
  }
  // The order matters: Enable and Check use what Inject fetched, and Check sets the look of a cell
  // that Enable has just shown.
  cell->Inject(_resolver);
  // A locked cell is switched on although its item is not unlocked; otherwise it could not be
  // dragged or show its lock.
  if (unlocked || dynamic_cast<BlockedPresenterBase*>(cell.get())) {
    cell->Enable();
    cell->Check();
  } else {
    cell->Disable();
  }
  // Taken before the move below; moving the unique_ptr leaves the cell at the same address, so the
  // reference stays good.
  _presenterRefs.emplace_back(cell.get());
  _dropPresenter.push_back(std::move(cell));
}

void GroupPresenter::Dispose() {
  _compositeDisposable.EndActivities();
  for (const auto& cell : _dropPresenter) cell->Dispose();
}

SandboxInventoryPanelPresenter::SandboxInventoryPanelPresenter(const InventoryView& view, ButtonWidget& button,
                                                               ScrollView& page, std::string icon)
    : _widget(view.Widget),
      _button(&button),
      _itemsContent(&page),
      _ico(std::move(icon)),
      _active(view.Active),
      _inactive(view.Inactive) {}

void SandboxInventoryPanelPresenter::Initialize() {
  _button->Button->Clicked().Subscribe(*this, [this] { _onButtonClicked.Emit(this); });
  _button->BG->SetTint(_inactive);
  _button->Ico->SetGlyph(_ico);
  for (const auto& group : GroupPresenters) group->Initialize();
}

void SandboxInventoryPanelPresenter::Show() {
  _button->BG->SetTint(_active);
  _itemsContent->Self().SetActive(true);
  _isShow = true;
}

void SandboxInventoryPanelPresenter::Hide() {
  _button->BG->SetTint(_inactive);
  _itemsContent->Self().SetActive(false);
  _isShow = false;
}

void SandboxInventoryPanelPresenter::Highlight() {
  if (_button && _button->HighlightedCircle) _button->HighlightedCircle->SetActive(true);
}

void SandboxInventoryPanelPresenter::Deprioritize() {
  if (_button && _button->HighlightedCircle) _button->HighlightedCircle->SetActive(false);
}

void SandboxInventoryPanelPresenter::Dispose() {
  for (const auto& group : GroupPresenters) group->Dispose();
  EndActivities();
}

InventoryController::InventoryController(const InventoryPanels& panels, const BlockedData& blocked,
                                         frame::IUiSettingsService& uiSettings)
    : _panels(panels), _blocked(blocked), _uiSettingsService(uiSettings) {}

// Call before Initialize, which walks the buttons collected here, and before Start, whose Build
// dereferences the scope.
void InventoryController::SetResolver(engine::Scope& scope) {
  _resolver = &scope;
  _inventoryButtons = scope.All<IInventoryButtonController>();
}

void InventoryController::Initialize() {
  for (const Ref<IInventoryButtonController>& button : _inventoryButtons) button->SetParent(View->MainButtonsHolder);
}

void InventoryController::Start() {
  Build();
  // The background and every page report a drag's ends for the close swipe.
  const auto watch = [this](SceneObject& surface) {
    PointerSignals& pointer = PointerSignals::Of(surface);
    pointer.BeganDrag().Subscribe(_composite, [this](const PointerEvent& event) { _beginDragPoint = event.Position; });
    // A drag from (500, 300) to (400, 300) is compared as ending at (440, 330): 60 left against 30
    // * 1.5 = 45, so it closes. One ending at (460, 300) becomes (506, 330) and does not. Cells
    // call TryClose with the end unscaled.
    pointer.EndedDrag().Subscribe(
        _composite, [this](const PointerEvent& event) { TryClose(_beginDragPoint, event.Position * kCloseEndScale); });
  };
  watch(View->BG->Self());
  for (const auto& panel : _presenters) watch(panel->ItemsContent()->Self());
  _uiSettingsService.OnInvisibleButtons().Subscribe(
      _composite, [this](bool invisible) { View->OpenCloseGroup->SetAlpha(invisible ? 0 : 1); });
}

void InventoryController::Build() {
  for (const Asset<frame::PanelData>& panel : _panels.Panels) {
    const Ref<ButtonWidget> tab = View->ButtonPrefab.Instantiate<ButtonWidget>({.Parent = View->ButtonHolder});
    const Ref<SceneObject> page = View->ItemsContentPrefab.Instantiate({.Parent = View->ItemsContentHolder});
    const Ref<ScrollView> scroll = page->GetInChildren<ScrollView>();
    // On the heap, because its groups keep a reference to it and its address must not change when
    // the vector takes it over.
    auto presenter = std::make_unique<SandboxInventoryPanelPresenter>(*View, *tab, *scroll, panel->PanelIco);
    for (const Asset<frame::GroupData>& group : panel->GroupData) {
      const GroupKind kind = dynamic_cast<const frame::CharacterGroup*>(group.get())    ? GroupKind::Character
                             : dynamic_cast<const frame::WeaponGroupData*>(group.get()) ? GroupKind::Weapon
                                                                                        : GroupKind::Plain;
      presenter->GroupPresenters.push_back(
          std::make_unique<GroupPresenter>(kind, *group, *presenter, *this, *_resolver));
    }
    presenter->Hide();
    presenter->OnButtonClicked().Subscribe(
        _composite, [this](SandboxInventoryPanelPresenter* clicked) { OnPresenterButtonClicked(clicked); });
    // Has to follow the loop above: it initialises the groups, which make their cells.
    presenter->Initialize();
    _presenters.push_back(std::move(presenter));
  }
  for (const auto& panel : _presenters) {
    for (const auto& group : panel->GroupPresenters) {
      for (const Ref<IDragNDropPresenter>& cell : group->Presenters()) {
        const std::string& id = cell->Data().FactoryId;
        if (id.empty()) continue;
        // The first cell of an id is kept. A later one still works in its page, but TryEnable
        // cannot reach it.
        if (!_allDragNDropPresenters.emplace(id, cell).second) LogError("Two inventory items share the id {}", id);
      }
    }
  }
  if (!_presenters.empty()) OnPresenterButtonClicked(_presenters.front().get());
}

void InventoryController::OnPresenterButtonClicked(SandboxInventoryPanelPresenter* presenter) {
  // A click on the open tab changes nothing; otherwise the old page is hidden before the new one
  // is shown.
  if (presenter->IsShow()) return;
  if (_activePanelPresenter) _activePanelPresenter->Hide();
  _activePanelPresenter = presenter;
  presenter->Show();
}

Ref<ScrollView> InventoryController::ActivePage() const {
  return _activePanelPresenter ? _activePanelPresenter->ItemsContent() : Ref<ScrollView>();
}

void InventoryController::TryEnable(const std::string& id) {
  const auto found = _allDragNDropPresenters.find(id);
  if (found == _allDragNDropPresenters.end()) return;
  found->second->Enable();
  _onItemUpdate.Execute(found->second);
}

// Leftward by more than one and a half times the vertical distance. From (500, 300) to (300, 200)
// it is 200 against 150 and closes; to (300, 150) it is 200 against 225 and does not.
bool InventoryController::IsCloseSwipe(Vec2 beginPos, Vec2 endPos) {
  return beginPos.x > endPos.x && beginPos.x - endPos.x > std::abs((beginPos.y - endPos.y) * 1.5f);
}

void InventoryController::TryClose(Vec2 beginPos, Vec2 endPos) {
  if (IsCloseSwipe(beginPos, endPos)) View->HideUiHorizontal->Process();
}

void InventoryController::Dispose() {
  // Cuts the pointer, tab and settings subscriptions before the panels go, so none of them calls
  // into a disposed panel.
  _composite.EndActivities();
  _onItemUpdate.Dispose();
  for (const auto& panel : _presenters) panel->Dispose();
}

}  // namespace sandbox
