/*
 * Turns on spell checking for a web context, offers the engine the locale's languages and, when it
 * reads back none as kept, sets a single fallback language instead.
 */
#include "platform/gtk/spell_checking.h"

#include <string>
#include <vector>

#include "platform/spelling_languages.h"

namespace quarnel::platform::gtk {
namespace {

constexpr const char* kFallbackLanguage = "en_US";

// The array only borrows the strings' characters, so `languages` must outlive the call; the
// closing null marks its end.
void set_languages(WebKitWebContext* context, const std::vector<std::string>& languages) {
  std::vector<const gchar*> list;
  for (const auto& language : languages) {
    list.push_back(language.c_str());
  }
  list.push_back(nullptr);
  webkit_web_context_set_spell_checking_languages(context, list.data());
}

}  // namespace

void enable_spell_checking(WebKitWebContext* context) {
  webkit_web_context_set_spell_checking_enabled(context, TRUE);
  // The engine keeps only the languages it has a dictionary for, and reads back those.
  set_languages(context, locale_languages(current_locale_variables()));
  const gchar* const* kept = webkit_web_context_get_spell_checking_languages(context);
  if (kept == nullptr || kept[0] == nullptr) {
    set_languages(context, {kFallbackLanguage});
  }
}

}  // namespace quarnel::platform::gtk
