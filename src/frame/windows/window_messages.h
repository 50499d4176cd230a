#pragma once

// What services say to the window controllers. Each scope has one controller, which answers the messages of its own
// window scope: the scene's, or the project's canvas kept across scenes.

#include <string>

namespace frame {

enum class UiScope { Local, Project };

// Opens the window registered under that name; a name that is not registered is logged and ignored.
struct MessageOpenWindow {
  std::string Window;
  UiScope Scope = UiScope::Local;
};

// Closes the top window of the scope.
struct MessageBackWindow {
  UiScope Scope = UiScope::Local;
};

}  // namespace frame
