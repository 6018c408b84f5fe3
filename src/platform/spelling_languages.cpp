/*
 * Turns the locale variables into a ranked list of languages: the candidates are gathered in order
 * of preference, then each is normalised, filtered and added if new. The environment is read only
 * at the end of the file, so the ranking depends on its argument alone.
 */
#include "platform/spelling_languages.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace quarnel::platform {
namespace {

// "de_DE.UTF-8@euro" -> "de_DE"; empty for the locales that name no language.
std::string language_of(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") {
    return {};
  }
  // One other character rejects the whole name: "en_US/x" gives nothing, not "en_US".
  const bool plausible = std::all_of(locale.begin(), locale.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
  });
  return plausible ? std::string(locale) : std::string();
}

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  // getenv returns null for an unset variable, and a std::string must not be built from null.
  return value != nullptr ? value : "";
}

}  // namespace

std::vector<std::string> locale_languages(const LocaleVariables& variables) {
  std::vector<std::string_view> named;
  std::string_view list = variables.language;
  while (!list.empty()) {
    const auto colon = list.find(':');
    named.push_back(list.substr(0, colon));
    // "de::en" yields "de", "" and "en"; language_of() turns the empty entry into nothing.
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  for (const std::string* single : {&variables.lc_all, &variables.lc_messages, &variables.lang}) {
    named.emplace_back(*single);
  }
  std::vector<std::string> languages;
  for (const auto locale : named) {
    std::string language = language_of(locale);
    if (!language.empty() &&
        std::find(languages.begin(), languages.end(), language) == languages.end()) {
      languages.push_back(std::move(language));
    }
  }
  return languages;
}

LocaleVariables current_locale_variables() {
  return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

}  // namespace quarnel::platform
