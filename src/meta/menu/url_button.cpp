/*
 * Opens web links from a button, passing a link to the system only after its scheme has been
 * checked. The check is shared by every caller of OpenWebLink.
 */
#include "meta/menu/url_button.h"

#include <algorithm>
#include <cctype>

#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"

namespace meta {

REGISTER_TYPE(UrlButton);

namespace {

// Folds only the text's letters, so the prefix must be given in lower case. The size test comes
// first because std::equal would read past the end of a shorter text.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char wanted, char found) { return std::tolower(static_cast<unsigned char>(found)) == wanted; });
}

}  // namespace

bool IsWebLink(std::string_view url) {
  for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
  }
  return false;
}

void OpenWebLink(const std::string& url) {
  if (url.empty()) return;
  if (!IsWebLink(url)) {
    LogWarning("not a web link, left closed: {}", url);
    return;
  }
  SystemOf<Input>().OpenLink(url);
}

void UrlButton::Describe(Fields& fields) {
  REQUIRED_FIELD(_button);
  FIELD(_url);
}

void UrlButton::StartStep() {
  _button->Clicked().Subscribe(*this, [this] { OpenWebLink(_url); });
}

}  // namespace meta
