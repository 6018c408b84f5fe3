/*
 * Checks with a table of cases how the locale variables become a list of spelling languages. Whole
 * lists are compared, so the order counts as well as the content.
 */
#include "platform/spelling_languages.h"

#include <gtest/gtest.h>

namespace quarnel::platform {
namespace {

using Languages = std::vector<std::string>;

TEST(SpellingLanguages, EveryLanguageOfTheLocaleBestFirstWithoutEncodingOrRepeats) {
  const struct {
    const char* name;
    // Filled by position, in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
    LocaleVariables variables;
    Languages expected;
  } cases[] = {
      {"nothing set", {}, {}},
      {"the C locale", {"", "C.UTF-8", "", "POSIX"}, {}},
      {"LANG alone", {"", "", "", "de_DE.UTF-8"}, {"de_DE"}},
      {"a modifier", {"", "", "", "ca_ES.UTF-8@valencia"}, {"ca_ES"}},
      {"LANGUAGE first, then LANG",
       {"fr_FR:fr:en", "", "", "de_DE.UTF-8"},
       {"fr_FR", "fr", "en", "de_DE"}},
      {"repeats and empty entries", {"en_GB::en_GB:en", "", "", "en_GB.UTF-8"}, {"en_GB", "en"}},
      {"LC_ALL and LC_MESSAGES",
       {"", "pt_BR.UTF-8", "es_ES", "it_IT"},
       {"pt_BR", "es_ES", "it_IT"}},
      {"not a language name", {"../x:en", "", "", ""}, {"en"}},
  };
  // For example "en_GB::en_GB:en" with LANG "en_GB.UTF-8" gives en_GB, en: the empty entry is
  // dropped, and LANG without its encoding is a repeat.
  for (const auto& c : cases) {
    EXPECT_EQ(locale_languages(c.variables), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace quarnel::platform
