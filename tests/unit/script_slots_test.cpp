/*
 * Checks the text helpers that prepare page scripts. One fills named slots with values, one strips
 * a script's opening comments, one splits a script around slots left open, and one wraps text in
 * single quotes.
 */
#include "base/text/script_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnel::text {
namespace {

// Filled values are not scanned again, so slot names inside the payload survive. Replacement
// ignores script syntax: slots in strings and comments are filled too.
TEST(ScriptSlots, FillsWholeIdentifiersInOnePass) {
  struct Case {
    const char* name;
    std::string_view script;
    std::string expected;
  };
  const Case cases[] = {
      {"each use of a slot", "f(EVENT, [EVENT])", "f('e', ['e'])"},
      {"only whole identifiers", "EVENTS + EVENT_ID + $EVENT + EVENT2 + EVENT",
       "EVENTS + 7 + $EVENT + EVENT2 + 'e'"},
      {"slots inside strings and comments", "'EVENT' // EVENT", "''e'' // 'e'"},
      {"a value holding a slot's name stays as given", "x(PAYLOAD, EVENT_ID)",
       "x({\"a\":\"EVENT EVENT_ID\"}, 7)"},
      {"lower-case words are not slots", "event: EVENT", "event: 'e'"},
      {"no slots", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fill_script_slots(
                  c.script,
                  {{"EVENT", "'e'"}, {"EVENT_ID", "7"}, {"PAYLOAD", R"({"a":"EVENT EVENT_ID"})"}}),
              c.expected)
        << c.name;
  }
}

// Only comments before the code go; a later one stays, as does a line break inside the body.
TEST(ScriptSlots, ScriptBodyDropsTheOpeningCommentsAndTheLastLineBreak) {
  EXPECT_EQ(script_body("// one\n// two\nrun();\n"), "run();");
  EXPECT_EQ(script_body("run();\n// kept\n"), "run();\n// kept");
  EXPECT_EQ(script_body("if (a) {\nB\n}\n"), "if (a) {\nB\n}");
  EXPECT_EQ(script_body("// only a comment"), "");
  EXPECT_EQ(script_body("run();"), "run();");
}

// Two open slots give three texts, and empty ends are kept. A filled-in "ID" does not become a
// split point.
TEST(ScriptSlots, SplitAtSlotsGivesTheTextsAroundTheOpenSlots) {
  EXPECT_EQ(split_at_slots("window.G.run(ID, VALUE)", {{"G", "__g__"}}, {"ID", "VALUE"}),
            (std::vector<std::string>{"window.__g__.run(", ", ", ")"}));
  EXPECT_EQ(split_at_slots("VALUE", {}, {"VALUE"}), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(split_at_slots("IDS(ID)", {{"IDS", "ID"}}, {"ID"}),
            (std::vector<std::string>{"ID(", ")"}));
  EXPECT_EQ(split_at_slots("no slots", {}, {"ID"}), (std::vector<std::string>{"no slots"}));
}

TEST(ScriptSlots, SingleQuoted) {
  EXPECT_EQ(single_quoted("halyx://resize"), "'halyx://resize'");
  EXPECT_EQ(single_quoted(""), "''");
}

}  // namespace
}  // namespace quarnel::text
