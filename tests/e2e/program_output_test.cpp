// Which standard-error lines the real-window tests hold the program to: its own and the
// libraries' critical ones, not the machine's warnings.
#include "program_output.h"

#include <gtest/gtest.h>

namespace quarnel::testing {
namespace {

struct Line {
  const char* text;
  // True when `program_lines` must keep the line, false when it must drop it.
  bool program_owns;
};

// A line of no known kind counts as the program's own, so an unfamiliar message is kept rather
// than silently dropped. Add a sample here for each new kind of line the filter learns to drop.
const Line kLines[] = {
    {"quarnel: refused a bridge request that carried a wrong invoke key", true},
    {"fatal error in thread 'main': out of memory", true},
    {"(quarnel_e2e_app:4242): Gtk-CRITICAL **: 10:00:00.000: gtk_widget_show: assertion "
     "'GTK_IS_WIDGET (widget)' failed",
     true},
    {"(quarnel_e2e_app:4242): GLib-GObject-CRITICAL **: 10:00:00.000: invalid instance", true},
    {"something nobody recognises", true},
    {"(quarnel_e2e_app:4242): Gtk-WARNING **: 10:00:00.000: Theme parsing error", false},
    {"(quarnel_e2e_app:4242): Gtk-WARNING **: 10:00:00.000: no trigger event for menu popup",
     false},
    {"(quarnel_e2e_app:4242): dbind-WARNING **: 10:00:00.000: AT-SPI: Error retrieving "
     "accessibility bus address",
     false},
    {"(quarnel_e2e_app:4242): Gtk-Message: 10:00:00.000: Failed to load module "
     "\"canberra-gtk-module\"",
     false},
    {"** (quarnel_e2e_app:4242): WARNING **: 10:00:00.000: a warning without a domain", false},
    {"MESA-LOADER: failed to open swrast", false},
    {"libEGL warning: DRI2: failed to authenticate", false},
    {"Fontconfig warning: ignoring UTF-8: not a valid region tag", false},
};

TEST(ProgramOutput, KeepsTheProgramsOwnAndCriticalLinesAndDropsTheMachinesWarnings) {
  std::string text;
  std::vector<std::string> expected;
  for (const Line& line : kLines) {
    // The samples go through the filter as one text, so each needs its newline or it would run
    // into the next.
    text += std::string(line.text) + "\n";
    if (line.program_owns) {
      // Kept without the newline and in table order, since comparing vectors checks order too: 5
      // of the 13 samples remain.
      expected.emplace_back(line.text);
    }
  }
  EXPECT_EQ(program_lines(text), expected);
  EXPECT_EQ(program_lines("no newline at the end"),
            std::vector<std::string>{"no newline at the end"});
  // Empty output gives no lines at all, not one empty line.
  EXPECT_EQ(program_lines(""), std::vector<std::string>{});
}

}  // namespace
}  // namespace quarnel::testing
