#pragma once

// A button that opens a web link. Only http and https links leave the game, and an empty link does nothing, so a
// tile whose store page does not exist yet is harmless.

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class Button;
}

namespace meta {

using namespace engine;

// True for a link that starts with http:// or https:// (either case) and has something after it.
bool IsWebLink(std::string_view url);
// Nothing for an empty link; a warning for one that is not a web link; otherwise the system's browser opens it.
void OpenWebLink(const std::string& url);

class UrlButton final : public Component {
 public:
  void Describe(Fields& fields) override;
  void StartStep() override;

 private:
  Ref<Button> _button;
  std::string _url;
};

}  // namespace meta
