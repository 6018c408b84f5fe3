/*
 * Checks which document a script answer may run in, and what evaluation reports when no webview
 * carries the given label. The first test feeds pairs of documents to a pure decision; the second
 * drives both evaluation calls against an empty registry on a headless window system.
 */
#include "shell/page_scripts.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_window_system.h"

namespace quarnel::shell {
namespace {

TEST(PageScripts, AnAnswerRunsInTheSenderOrADocumentOfItsOriginOnly) {
  // The same id is enough even for a sandboxed document. With different ids the origins must
  // match, and two about:blank documents do not, although both have the origin "null".
  const platform::PageDocument sender{7, "https://app.test/a", false};
  struct Case {
    platform::PageDocument showing;
    platform::PageDocument sender;
    bool runs;
  } cases[] = {
      {sender, sender, true},
      {{8, "https://app.test/b#x", false}, sender, true},   // a reload or another page of it
      {{8, "https://other.test/a", false}, sender, false},  // the window went to another site
      {{8, "http://app.test/a", false}, sender, false},
      {{8, "https://app.test/a", true}, sender, false},  // same address, sandboxed
      {{7, "https://app.test/a", true}, {7, "https://app.test/a", true}, true},
      {{8, "https://app.test/a", false}, {7, "https://app.test/a", true}, false},
      {{8, "about:blank", false}, {7, "about:blank", false}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer_may_run_in(c.showing, c.sender), c.runs)
        << c.showing.address << " (" << c.showing.id << ") from " << c.sender.address;
  }
}

TEST(PageScripts, AScriptForAWebViewThatIsNotThereFails) {
  platform::headless::HeadlessWindowSystem system;
  platform::MainThread main_thread(system);
  WindowRegistry windows;
  PageScripts scripts(windows, main_thread);
  // Both calls must fail alike, since nothing was registered under "main".
  for (const auto& ran :
       {scripts.evaluate("main", "1"), scripts.evaluate_in_document("main", 3, "1")}) {
    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.error(), "webview not found");
  }
}

}  // namespace
}  // namespace quarnel::shell
