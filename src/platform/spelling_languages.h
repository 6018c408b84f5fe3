#pragma once
// The languages of the person's locale, as spell checkers name them ("en_US", "de").
#include <string>
#include <vector>

namespace quarnel::platform {

// The locale's variables as the environment holds them; unset ones are empty.
struct LocaleVariables {
  std::string language;     // LANGUAGE: a colon-separated list, best first
  std::string lc_all;       // LC_ALL
  std::string lc_messages;  // LC_MESSAGES
  std::string lang;         // LANG
};

// Every language the variables name, best first: the entries of LANGUAGE, then LC_ALL,
// LC_MESSAGES and LANG. Each loses its encoding and modifier ("de_DE.UTF-8@euro" is "de_DE");
// "C" and "POSIX" name no language, and a language named twice comes once.
std::vector<std::string> locale_languages(const LocaleVariables& variables);

// The variables of this process's environment.
LocaleVariables current_locale_variables();

}  // namespace quarnel::platform
