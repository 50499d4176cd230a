/*
 * Builds the character editor's inventory, a tab and a page of dress cells for each panel, and
 * turns a drag that ends over a mannequin part into a change of that part's colours. The
 * controller owns the panel presenters and keeps one page open; each presenter owns its cells and
 * reports tab clicks back through a signal. A cell finds its target by a ray from the camera and
 * its dress by key among the provider's loaded objects. SetResolver has to come before Start,
 * because building the cells uses the scope.
 */
#include "sandbox/editor/editor_hud.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_signals.h"
#include "engine/ui/scroll_view.h"
#include "frame/settings/graphic_settings.h"
#include "sandbox/editor/editor_objects.h"
#include "sandbox/inventory/widgets.h"
#include "sandbox/scene/hud_controllers.h"

namespace sandbox {

void EditorHud::AddControllers() {
  AddController<EditorInventoryController>();
  AddController<HomeController>();
}

void BaseEditorDragNDropPresenter::Enable() {
  const Ref<DragNDropWidget> widget = Widget();
  PointerSignals& pointer = PointerSignals::Of(widget->MainImage()->Self());
  pointer.BeganDrag().Subscribe(_dragsEvents, [this](const PointerEvent&) { IsBlocked(); });
  pointer.Dragged().Subscribe(_dragsEvents, [this](const PointerEvent&) { IsBlocked(); });
  pointer.EndedDrag().Subscribe(_dragsEvents, [this](const PointerEvent& event) { OnEndDrag(event); });
  // The path goes through the same TemplatePath as the provider's loading, so the cell and the
  // loaded dress name the same template.
  widget->SetUp(EditorObjectsProvider::TemplatePath(ObjectInfo().ObjectPath));
  widget->Name = ObjectInfo().KeyInfo;
  // Scripts find a cell by its dress.
  widget->MainImage()->Self().SetName(ObjectInfo().KeyInfo);
  widget->Self().SetActive(true);
}

// The drop looks at one hit, and the part must be on the very object that has the collider;
// parents are not searched. Without a camera, a hit or a part the drag simply ends with no change.
void BaseEditorDragNDropPresenter::OnEndDrag(const PointerEvent& event) {
  if (IsBlocked()) return;
  const Ref<engine::Camera> camera = Camera();
  if (!camera) return;
  camera->SetViewportSize(SystemOf<Input>().ScreenSize());
  const std::optional<RaycastHit> hit = Raycast(camera->ScreenRay(event.Position), kDropDistance);
  if (!hit || !hit->Collider) return;
  if (const Ref<InEditorCharacterPart> part = hit->Collider->Self().Get<InEditorCharacterPart>()) OnDrop(*part, *hit);
}

void CharacterPartPresenter::Inject(Scope& scope) {
  _camera = &scope.Get<engine::Camera>();
  _objectsProvider = &scope.Get<IEditorObjectsProvider>();
}

void CharacterPartPresenter::Disable() {
  if (_widget) _widget->Self().SetActive(false);
}

void CharacterPartPresenter::OnDrop(InEditorCharacterPart& part, const RaycastHit&) {
  const auto& loaded = _objectsProvider->InEditorObjects();
  const auto found = loaded.find(_info.KeyInfo);
  // A dress that failed to load is not in the map, and one destroyed since leaves an empty
  // reference. Either way the part keeps its present colours.
  if (found == loaded.end() || !found->second) return;
  part.SetUpNewMesh(*found->second, _info.KeyInfo);
}

EditorInventoryPresenter::EditorInventoryPresenter(Scope& resolver, const InventoryView& view, ButtonWidget& button,
                                                   ScrollView& page, std::string icon)
    : _resolver(resolver),
      _widget(view.Widget),
      _button(&button),
      _page(&page),
      _ico(std::move(icon)),
      _active(view.Active),
      _inactive(view.Inactive) {}

void EditorInventoryPresenter::AddObject(const EditorObjectInfo& info) {
  // Cells go under the page's Content object when there is one, otherwise straight under the page
  // itself.
  const Ref<SceneObject> content = _page->Self().Find("Content");
  const Ref<DragNDropWidget> widget =
      _widget.Instantiate<DragNDropWidget>({.Parent = content ? content : Ref<SceneObject>(&_page->Self())});
  // The cell's event handlers capture its address, so it lives behind a unique_ptr and stays put
  // while the vector grows. It keeps only a reference to `info`, which must therefore outlive it.
  auto cell = std::make_unique<CharacterPartPresenter>(*widget, info);
  cell->Inject(_resolver);
  cell->Enable();
  _cells.push_back(std::move(cell));
}

void EditorInventoryPresenter::Initialize() {
  _button->Button->Clicked().Subscribe(*this, [this] { _onButtonClicked.Emit(this); });
  _button->BG->SetTint(_inactive);
  _button->Ico->SetGlyph(_ico);
}

// Changes this tab alone; hiding the one that was open is up to the controller.
void EditorInventoryPresenter::Show() {
  _button->BG->SetTint(_active);
  _page->Self().SetActive(true);
  _isShow = true;
}

void EditorInventoryPresenter::Hide() {
  _button->BG->SetTint(_inactive);
  _page->Self().SetActive(false);
  _isShow = false;
}

void EditorInventoryPresenter::Dispose() {
  for (const auto& cell : _cells) cell->Dispose();
  EndActivities();
}

// Takes the button list once, so inventory buttons added to the scope afterwards are not placed by
// Start.
void EditorInventoryController::SetResolver(Scope& scope) {
  _resolver = &scope;
  _inventoryButtons = scope.All<IInventoryButtonController>();
}

void EditorInventoryController::Start() {
  Build();
  std::vector<Ref<IInventoryButtonController>> buttons = _inventoryButtons;
  // A stable sort keeps buttons of equal Order in the sequence the scope gave them. It works on a
  // copy, so _inventoryButtons stays as it was.
  std::stable_sort(buttons.begin(), buttons.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
  for (const Ref<IInventoryButtonController>& button : buttons) button->SetParent(View->MainButtonsHolder);
  PointerSignals& background = PointerSignals::Of(View->BG->Self());
  background.BeganDrag().Subscribe(_composite, [this](const PointerEvent& event) { _beginDragPoint = event.Position; });
  background.EndedDrag().Subscribe(_composite,
                                   [this](const PointerEvent& event) { TryClose(_beginDragPoint, event.Position); });
  // The property replays, so its current value is applied here too.
  _uiSettingsService.OnInvisibleButtons().Subscribe(
      _composite, [this](bool invisible) { View->OpenCloseGroup->SetAlpha(invisible ? 0 : 1); });
}

void EditorInventoryController::Build() {
  for (const Asset<EditorPanelData>& panel : _editorPanelData.Panels) {
    const Ref<ButtonWidget> tab = View->ButtonPrefab.Instantiate<ButtonWidget>({.Parent = View->ButtonHolder});
    const Ref<SceneObject> page = View->ItemsContentPrefab.Instantiate({.Parent = View->ItemsContentHolder});
    const Ref<ScrollView> scroll = page->GetInChildren<ScrollView>();
    auto presenter = std::make_unique<EditorInventoryPresenter>(*_resolver, *View, *tab, *scroll, panel->PanelIco);
    for (const Asset<EditorObjectInfo>& info : panel->EditorObjectInfo) presenter->AddObject(*info);
    // Each page starts hidden, so that only the one opened after the loop is visible.
    presenter->Hide();
    presenter->OnButtonClicked().Subscribe(
        _composite, [this](EditorInventoryPresenter* clicked) { OnPresenterButtonClicked(clicked); });
    presenter->Initialize();
    _panels.push_back(std::move(presenter));
  }
  // The first tab is opened by the same path as a click. With no panels, nothing becomes active.
  if (!_panels.empty()) OnPresenterButtonClicked(_panels.front().get());
}

void EditorInventoryController::OnPresenterButtonClicked(EditorInventoryPresenter* presenter) {
  // A click on the open tab must stop here, or its page would be hidden and shown again.
  if (presenter->IsShow()) return;
  if (_activePanelPresenter) _activePanelPresenter->Hide();
  _activePanelPresenter = presenter;
  presenter->Show();
}

void EditorInventoryController::TryClose(Vec2 beginPos, Vec2 endPos) {
  // The test is a ratio of x positions, not a fixed distance. A drag from 600 to 490 passes, as
  // 600 is more than 588; one to 510 does not, as 612 is more than 600. Near the left edge a much
  // shorter drag is enough.
  if (IsCloseSwipe(beginPos, endPos)) View->HideUiHorizontal->Process();
}

void EditorInventoryController::Dispose() {
  // Tab clicks and background drags are cut off before the panels they act on are disposed.
  _composite.EndActivities();
  for (const auto& panel : _panels) panel->Dispose();
}

}  // namespace sandbox
