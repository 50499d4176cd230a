/*
 * Drives the window stack through bus messages and checks which views are shown, which have the
 * focus and what stands on the stack. Each probe view has a controller that writes its show, hide
 * and focus calls into a journal, and the fixture adds the active and focus messages to the same
 * journal, so tests can compare the order of both. Play turns a short script into requests; Screen
 * and Stack turn the outcome into strings. The probe number ties everything together: it indexes
 * the view names, the registration order and the controllers.
 */
#include <gtest/gtest.h>

#include "engine/container/scope_builder.h"
#include "engine/content/fields.h"
#include "frame/windows/register_ui.h"
#include "frame/windows/window_base.h"
#include "frame/windows/window_messages.h"
#include "support/world_test.h"

namespace frame {
namespace {

using engine::Scope;
using engine::ScopeBuilder;

// The container makes the controllers, so they reach the running fixture's journal through this
// pointer. It is null outside a fixture's life, and Note then drops the line.
std::vector<std::string>* journal = nullptr;

void Note(std::string line) {
  if (journal) journal->push_back(std::move(line));
}

// The order matters: a position here is the template number of the probe and also the index that
// Controller looks up.
constexpr const char* kViewNames[] = {"hud", "menu0", "menu1", "menu2", "shop", "dialog", "toast"};

// The number makes each probe a type of its own, which lets the container tell otherwise equal
// views and controllers apart.
template <int N>
class Probe final : public UiView {};

template <int N>
class ProbeController final : public UiController<Probe<N>> {
 protected:
  void OnShow() override { Note(std::string(kViewNames[N]) + " shown"); }
  void OnHide() override { Note(std::string(kViewNames[N]) + " hidden"); }
  void OnHasFocus(bool inFocus) override { Note(std::string(kViewNames[N]) + (inFocus ? " focused" : " unfocused")); }
};

// INoneHidden keeps the window visible when another one opens over it.
class HudWindow final : public WindowBase, public INoneHidden {
 public:
  std::string Name() const override { return "HudWindow"; }
  void AddControllers() override { AddController<ProbeController<0>>(); }
};
// Three controllers in one window show that they are shown and focused together, with the first
// one added drawn on top.
class MenuWindow final : public WindowBase {
 public:
  std::string Name() const override { return "MenuWindow"; }
  void AddControllers() override {
    AddController<ProbeController<1>>();
    AddController<ProbeController<2>>();
    AddController<ProbeController<3>>();
  }
};
class ShopWindow final : public WindowBase {
 public:
  std::string Name() const override { return "ShopWindow"; }
  void AddControllers() override { AddController<ProbeController<4>>(); }
};
class DialogWindow final : public WindowBase, public IPopUp {
 public:
  std::string Name() const override { return "DialogWindow"; }
  void AddControllers() override { AddController<ProbeController<5>>(); }
};
// Both a pop-up and never hidden by another pop-up, so a dialog opened over it leaves it in view.
// A full window still hides it.
class ToastWindow final : public WindowBase, public IPopUp, public INoneHidden {
 public:
  std::string Name() const override { return "ToastWindow"; }
  void AddControllers() override { AddController<ProbeController<6>>(); }
};
// Registered nowhere.
class LostWindow final : public WindowBase {
 public:
  std::string Name() const override { return "LostWindow"; }
  void AddControllers() override {}
};

class ShownView final : public UiView {};
// Registered so that the JSON template in the last test can name the component.
REGISTER_TYPE(ShownView);
class ShownController final : public UiController<ShownView> {};

class WindowsTest : public engine::WorldTest {
 protected:
  WindowsTest() {
    journal = &_journal;
    Build();
  }
  ~WindowsTest() override {
    // Disposed of before the pointer is cleared, so whatever the controllers still note has a live
    // journal to go to.
    _scope->Dispose();
    journal = nullptr;
  }

  void Build() {
    _scope = std::make_unique<Scope>();
    _canvas = SceneObject::Create("Canvas");
    ScopeBuilder builder(*_scope);
    // Keep these in rising order: Controller finds a controller by its place among the registered
    // ones, and the views become children of the canvas in the same order.
    AddProbe<0>(builder);
    AddProbe<1>(builder);
    AddProbe<2>(builder);
    AddProbe<3>(builder);
    AddProbe<4>(builder);
    AddProbe<5>(builder);
    AddProbe<6>(builder);
    RegisterWindow<HudWindow>(builder);
    RegisterWindow<MenuWindow>(builder);
    RegisterWindow<ShopWindow>(builder);
    RegisterWindow<DialogWindow>(builder);
    RegisterWindow<ToastWindow>(builder);
    RegisterWindowsController(builder, UiScope::Local, {});
    engine::Bus().Subscribe<MessageActiveWindow>(
        _listening, [](const MessageActiveWindow& message) { Note("active " + message.Window->Name()); });
    engine::Bus().Subscribe<MessageFocusWindow>(
        _listening, [](const MessageFocusWindow& message) { Note("focus " + message.Window->Name()); });
    _scope->Build();
  }

  // A fresh scope and canvas, with nothing open.
  void Rebuild() {
    _scope->Dispose();
    _canvas->Destroy();
    // Ends the old subscriptions before Build makes new ones; otherwise every active and focus
    // message would be noted twice.
    _listening.EndActivities();
    RunFrames();
    Build();
    // Cleared last, so that nothing noted while tearing down or building reaches the test.
    _journal.clear();
  }

  template <int N>
  void AddProbe(ScopeBuilder& builder) {
    const Ref<SceneObject> view = SceneObject::Create(kViewNames[N], _canvas);
    // Views start switched off, so a view seen on the screen was shown by its controller.
    view->SetActive(false);
    builder.AddInstance(view->Add<Probe<N>>());
    // Registered under the shared interface, which is how Controller can list them all.
    builder.Add<ProbeController<N>, IUiController>();
  }

  // Runs a script of window requests: "+Menu" opens by type, "=Menu" by name, "<" goes back, "^" to the root,
  // "-Menu" closes.
  void Play(const std::string& script) {
    std::istringstream words(script);
    for (std::string word; words >> word;) {
      // "+Menu" gives "MenuWindow". For "<" and "^" the result is just "Window" and goes unused.
      const std::string name = word.substr(1) + "Window";
      switch (word[0]) {
        case '+':
          engine::Bus().Publish(MessageOpenWindow(TypeNamed(name), UiScope::Local));
          break;
        case '=':
          engine::Bus().Publish(MessageOpenWindow(name, UiScope::Local));
          break;
        case '<':
          BackWindow();
          break;
        case '^':
          engine::Bus().Publish(MessageOpenRootWindow{});
          break;
        case '-':
          engine::Bus().Publish(MessageCloseWindow(TypeNamed(name)));
          break;
        default:
          FAIL() << word;
      }
    }
  }

  static std::type_index TypeNamed(const std::string& name) {
    if (name == "HudWindow") return typeid(HudWindow);
    if (name == "MenuWindow") return typeid(MenuWindow);
    if (name == "ShopWindow") return typeid(ShopWindow);
    if (name == "DialogWindow") return typeid(DialogWindow);
    if (name == "ToastWindow") return typeid(ToastWindow);
    // Any unknown name ends up as the window that is not registered, which is how "+Lost" asks for
    // a type the scope lacks.
    return typeid(LostWindow);
  }

  // The shown views in drawing order, topmost last, each with "*" while its controller has the focus.
  std::string Screen() {
    std::string screen;
    for (SceneObject* view : _canvas->Children()) {
      if (!view->IsActive()) continue;
      // The view's name gives its index, and the index gives the controller to ask for the focus.
      // A child of the canvas with a name outside kViewNames would lead past the end and make
      // Controller throw.
      const auto index = std::find(std::begin(kViewNames), std::end(kViewNames), view->Name()) - std::begin(kViewNames);
      screen += (screen.empty() ? "" : " ") + view->Name() + (Controller(index).InFocus() ? "*" : "");
    }
    return screen;
  }

  IUiController& Controller(int64_t index) { return *_scope->All<IUiController>().at(static_cast<size_t>(index)); }

  // Names the open windows from the bottom of the stack to the top, hidden ones included.
  std::string Stack() {
    std::string names;
    for (const Ref<IWindow>& window : _scope->Get<IWindowsController>().Windows()) {
      names += (names.empty() ? "" : " ") + window->Name();
    }
    return names;
  }

  std::vector<std::string> _journal;
  std::unique_ptr<Scope> _scope;
  Ref<SceneObject> _canvas;
  engine::Lifetime _listening;
};

struct StackCase {
  std::string Script;
  std::string Screen;
  std::string Stack;
};

TEST_F(WindowsTest, StacksWindowsAsTheirKindsAsk) {
  // In "+Hud +Toast +Dialog +Menu <" the menu hides all three, and going back restores them from
  // the top down: the dialog regains the focus, but the toast is shown after it and ends up drawn
  // above. In "+Hud +Shop -Shop" the hud has no star, because closing does not hand the focus back
  // as going back does.
  const StackCase cases[] = {
      {"+Hud", "hud*", "HudWindow"},
      {"=Shop", "shop*", "ShopWindow"},
      {"<", "", ""},
      {"+Hud <", "", ""},
      {"+Hud +Dialog", "hud dialog*", "HudWindow DialogWindow"},
      {"+Hud +Dialog <", "hud*", "HudWindow"},
      // A heads-up display stays under a full window; anything else is hidden.
      {"+Hud +Shop", "hud shop*", "HudWindow ShopWindow"},
      {"+Shop +Menu", "menu2* menu1* menu0*", "ShopWindow MenuWindow"},
      {"+Shop +Menu <", "shop*", "ShopWindow"},
      // A pop-up over a pop-up hides it unless it stays visible.
      {"+Hud +Dialog +Toast", "hud toast*", "HudWindow DialogWindow ToastWindow"},
      {"+Hud +Toast +Dialog", "hud toast dialog*", "HudWindow ToastWindow DialogWindow"},
      {"+Hud +Dialog +Toast <", "hud dialog*", "HudWindow DialogWindow"},
      // A full window over pop-ups hides them and what lies under them, and backing out brings all of them back.
      {"+Hud +Dialog +Menu", "menu2* menu1* menu0*", "HudWindow DialogWindow MenuWindow"},
      {"+Hud +Dialog +Menu <", "hud dialog*", "HudWindow DialogWindow"},
      {"+Hud +Toast +Dialog +Menu", "menu2* menu1* menu0*", "HudWindow ToastWindow DialogWindow MenuWindow"},
      {"+Hud +Toast +Dialog +Menu <", "hud dialog* toast", "HudWindow ToastWindow DialogWindow"},
      // The same window twice stands twice on the stack; one back leaves it open.
      {"+Menu +Menu", "menu2* menu1* menu0*", "MenuWindow MenuWindow"},
      {"+Menu +Menu <", "menu2* menu1* menu0*", "MenuWindow"},
      {"+Hud +Shop +Dialog ^", "hud*", "HudWindow"},
      {"+Hud ^", "hud*", "HudWindow"},
      {"^", "", ""},
      // A close request takes only the top window, of that type, and restores nothing below it.
      {"+Hud +Shop -Hud", "hud shop*", "HudWindow ShopWindow"},
      {"+Hud +Shop -Shop", "hud", "HudWindow"},
      {"-Shop", "", ""},
  };
  for (const StackCase& test : cases) {
    SCOPED_TRACE(test.Script);
    // Each script starts from an empty stack; without this the windows of the case before would
    // still be open.
    Rebuild();
    Play(test.Script);
    EXPECT_EQ(Screen(), test.Screen);
    EXPECT_EQ(Stack(), test.Stack);
  }
}

TEST_F(WindowsTest, TellsTheRestoredWindowItIsActiveThenFocused) {
  Play("+Hud +Dialog");
  _journal.clear();
  Play("<");
  // The closing dialog reports first, then the hud gains the focus, and the messages come last.
  // There is no "hud shown", since the hud stayed visible under the dialog.
  EXPECT_EQ(_journal, (std::vector<std::string>{"dialog hidden", "dialog unfocused", "hud focused", "active HudWindow",
                                                "focus HudWindow"}));
  EXPECT_EQ(_scope->Get<WindowState>().CurrentWindowName, "HudWindow");

  // Going back from the last window empties the stack. No window is announced, and the state keeps
  // the name of the last active one.
  _journal.clear();
  Play("<");
  EXPECT_EQ(_journal, (std::vector<std::string>{"hud hidden", "hud unfocused"}));
  EXPECT_EQ(_scope->Get<WindowState>().CurrentWindowName, "HudWindow");
}

TEST_F(WindowsTest, OpeningTheTopWindowAgainHidesAndShowsIt) {
  Play("+Menu");
  _journal.clear();
  Play("+Menu");
  const auto at = [&](const std::string& line) { return std::find(_journal.begin(), _journal.end(), line); };
  ASSERT_NE(at("menu0 hidden"), _journal.end());
  // Compares the first hide with the first show after the clearing, so the view must go away
  // before it comes back.
  EXPECT_LT(at("menu0 hidden"), at("menu0 shown"));
}

TEST_F(WindowsTest, HearsOnlyItsOwnScopeAndIgnoresWindowsItDoesNotHave) {
  Play("+Hud");
  // The windows controller was registered for the Local scope, so requests for Project must pass
  // it by, even with a window name it knows.
  engine::Bus().Publish(MessageBackWindow{UiScope::Project});
  engine::Bus().Publish(MessageOpenWindow("ShopWindow", UiScope::Project));
  EXPECT_EQ(Screen(), "hud*");

  Play("+Lost =Nowhere");
  // One error for the unregistered type and one for the unknown name; neither request touches the
  // stack.
  EXPECT_EQ(TakeErrors().size(), 2u);
  EXPECT_EQ(Screen(), "hud*");
  EXPECT_EQ(Stack(), "HudWindow");
}

TEST_F(WindowsTest, AControllerPopsOneStateForEachBack) {
  IUiController& shop = Controller(4);
  shop.SetState({true, true, 0});
  shop.ProcessState();
  // The same state again is stacked but changes nothing, so the journal keeps its two lines. The
  // first Back below removes only this copy and the view stays active.
  shop.SetState({true, true, 0});
  shop.ProcessState();
  EXPECT_EQ(_journal, (std::vector<std::string>{"shop shown", "shop focused"}));

  shop.Back();
  shop.ProcessState();
  EXPECT_TRUE(shop.IsActive());

  // Still shown but without the focus, so only the loss of focus is reported.
  shop.SetState({true, false, 0});
  shop.ProcessState();
  EXPECT_EQ(_journal.back(), "shop unfocused");
  EXPECT_TRUE(shop.IsActive());

  _journal.clear();
  // Two states are left, the shown and the unfocused one, so two Backs empty the stack. The focus
  // was already lost, and only the hiding is noted.
  shop.Back();
  shop.Back();
  shop.ProcessState();
  EXPECT_EQ(_journal, (std::vector<std::string>{"shop hidden"}));
  // Going back with no state left is harmless and notes nothing new.
  shop.Back();
  shop.ProcessState();
  EXPECT_FALSE(shop.IsActive());
  EXPECT_EQ(_journal.size(), 1u);
}

TEST_F(WindowsTest, AViewIsMadeHiddenUnderItsParent) {
  Write("ui/shown_probe", R"({"components": {"ShownView": {}}})");
  // A scope apart from the fixture's, holding only this view and its controller, so it has to be
  // disposed of here.
  Scope scope;
  ScopeBuilder builder(scope);
  const Ref<ShownView> view =
      RegisterUiView<ShownController, ShownView>(builder, engine::Template("ui/shown_probe"), _canvas);
  scope.Build();
  EXPECT_FALSE(view->Self().IsActiveSelf());
  EXPECT_EQ(view->Self().Parent(), _canvas);
  EXPECT_EQ(scope.Get<ShownController>().View, view);
  scope.Dispose();
}

}  // namespace
}  // namespace frame
