// The page bridge in a real WebKitGTK window: the bootstrap globals, invoke over both carriers,
// the scheme's reading rules as a page meets them, and the page behaviours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "page_session.h"
#include "program_output.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;
using boost::json::value;

// GoogleTest makes a new fixture for each test, so each one gets its own session, and globals that
// one test sets on its page are not there for the next.
class Bridge : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without an X display the test is skipped with the reason. A display that is there but a
    // session that did not start is a failure, so a broken program cannot pass as a skip.
    if (!session_.x11().connected()) {
      GTEST_SKIP() << session_.x11().refusal();
    }
    ASSERT_TRUE(session_.started());
  }
  PageSession session_{"bridge"};
};

TEST_F(Bridge, GlobalsExistBeforeThePageAndResistChanges) {
  // The page's first script stored these values itself. Reading the globals now would only show
  // that they exist by the time the test runs, not that they came before the page's own code.
  EXPECT_EQ(session_.eval("return window.firstScriptSaw;"),
            parse(R"({"internals":"object","isHalyx":true,"ipc":"object","invoke":"function"})"));
  // Read-only, non-enumerable, non-configurable: assignments and deletes change nothing.
  const value after = session_.eval(R"(
    const internals = window.__HALYX_INTERNALS__;
    const invoke = internals.invoke;
    window.__HALYX_INTERNALS__ = 1; window.isHalyx = false; internals.invoke = null;
    delete window.__HALYX_INTERNALS__; delete internals.invoke;
    const d = Object.getOwnPropertyDescriptor(window, "__HALYX_INTERNALS__");
    const m = Object.getOwnPropertyDescriptor(internals, "invoke");
    return {
      same: window.__HALYX_INTERNALS__ === internals && internals.invoke === invoke,
      isHalyx: window.isHalyx,
      global: [d.writable, d.enumerable, d.configurable],
      member: [m.writable, m.enumerable, m.configurable],
      keys: Object.keys(window).includes("__HALYX_INTERNALS__"),
      metadata: internals.metadata,
      path: internals.plugins.path,
    };)");
  // The label "main" appears for both window and web view because webview_spec_of gives them the
  // same one. The false for keys follows from the property being non-enumerable: Object.keys
  // leaves it out although it exists.
  EXPECT_EQ(after, parse(R"({"same":true,"isHalyx":true,"global":[false,false,false],
      "member":[false,false,false],"keys":false,
      "metadata":{"currentWindow":{"label":"main"},"currentWebview":{"label":"main"}},
      "path":{"sep":"/","delimiter":":"}})"));
}

TEST_F(Bridge, AnIframeGetsNothing) {
  // Reading these properties of the child's window works only for a frame of the same origin;
  // across origins the browser would throw. Three times "undefined" therefore means that the
  // globals are absent, not that access was denied.
  EXPECT_EQ(session_.eval(R"(
    const child = document.getElementById("child").contentWindow;
    return [typeof child.__HALYX_INTERNALS__, typeof child.ipc, typeof child.isHalyx];)"),
            parse(R"(["undefined","undefined","undefined"])"));
}

TEST_F(Bridge, InvokeResolvesGrantedAndRejectsRefusedCommands) {
  EXPECT_EQ(session_.eval(R"(return await __HALYX_INTERNALS__.invoke("plugin:app|version");)"),
            "0.1.0");
  // The refusals differ by cause: a command that is not granted is named in an ACL message, while
  // a plugin that does not exist is reported as not found. Merging the two texts would break one
  // of these checks.
  EXPECT_EQ(session_.eval_error(R"(await __HALYX_INTERNALS__.invoke("plugin:window|set_title");)"),
            "Command plugin:window|set_title not allowed by ACL");
  EXPECT_EQ(session_.eval_error(R"(await __HALYX_INTERNALS__.invoke("plugin:tray|new");)"),
            "plugin tray not found");
  // The refusal names a bridge command, which shows that window.print in the page is routed
  // through invoke and is subject to the same permissions.
  EXPECT_EQ(session_.eval_error(R"(await window.print();)"),
            "Command plugin:webview|print not allowed by ACL");
}

TEST_F(Bridge, PathAndImageCommandsFromThePage) {
  // The image is declared 2 by 2, which at four bytes a pixel would need 16 bytes, yet the five
  // given come back unchanged, so this is a plain round trip. In normalize, "." is dropped and "b"
  // is cancelled by "..", while the trailing slash stays: "a/./b/../c/" gives "a/c/". Joining "/a"
  // and "/b" appends the second path instead of starting over at it. The text of the second close
  // is compared inside the page because only the page knows the resource id.
  EXPECT_EQ(session_.eval(R"(
    const call = (command, args) => __HALYX_INTERNALS__.invoke("plugin:" + command, args);
    const image = await call("image|new", { rgba: [1, 2, 3, 4, 5], width: 2, height: 2 });
    const rgba = await call("image|rgba", { rid: image });
    const size = await call("image|size", { rid: image });
    await call("resources|close", { rid: image });
    let closedTwice;
    try { await call("resources|close", { rid: image }); } catch (e) { closedTwice = e; }
    return {
      normalize: await call("path|normalize", { path: "a/./b/../c/" }),
      join: await call("path|join", { paths: ["/a", "/b"] }),
      dirname: await call("path|dirname", { path: "/a" }),
      basename: await call("path|basename", { path: "dir/file.txt", ext: ".txt" }),
      absolute: await call("path|is_absolute", { path: "/x" }),
      home: (await call("path|resolve_directory", { directory: 21, path: "/etc" })),
      rgba, sizeKeys: Object.keys(size), closedTwice: closedTwice === `The resource id ${image} is invalid.`,
    };)"),
            parse(R"({"normalize":"a/c/","join":"/a/b","dirname":"/","basename":"file",
      "absolute":true,"home":"/etc","rgba":[1,2,3,4,5],"sizeKeys":["width","height"],
      "closedTwice":true})"));
  // Raw bytes travel as an octet-stream body, which a command with named arguments refuses.
  EXPECT_EQ(session_.eval_error(R"(
    await __HALYX_INTERNALS__.invoke("plugin:path|normalize", new Uint8Array([1, 2, 3]));)"),
            "invalid args `path` for command `normalize`: command normalize expected a value for "
            "key path but the IPC call used a bytes payload");
}

TEST_F(Bridge, TheSchemeAnswersHandMadeRequestsByItsRules) {
  // Each request breaks one rule and is answered before its key is judged, since the key in these
  // headers is wrong as well. A case with nothing else broken would get no answer, as the next
  // test shows, and its await would hold up the whole script. An empty callback header counts as
  // not numeric, and so does 4294967296, one more than the largest unsigned 32-bit number.
  const value answers = session_.eval(R"(
    const url = "ipc://localhost/" + encodeURIComponent("plugin:app|version");
    const good = {
      "Content-Type": "application/json", "Halyx-Callback": "1", "Halyx-Error": "2",
      "Halyx-Invoke-Key": "the key is not known to this page",
    };
    const ask = async (method, headers, body) => {
      const response = await fetch(url, { method, headers, body });
      return [response.status, response.headers.get("Halyx-Response"), await response.text()];
    };
    const without = (name) => { const h = { ...good }; delete h[name]; return h; };
    return {
      get: await ask("GET", {}),
      options: (await fetch(url, { method: "OPTIONS" })).status,
      missingKey: await ask("POST", without("Halyx-Invoke-Key"), "{}"),
      missingCallback: await ask("POST", { ...good, "Halyx-Callback": "" }, "{}"),
      negativeError: await ask("POST", { ...good, "Halyx-Error": "-5" }, "{}"),
      tooLarge: await ask("POST", { ...good, "Halyx-Callback": "4294967296" }, "{}"),
      plainText: await ask("POST", { ...good, "Content-Type": "text/plain" }, "x"),
    };)");
  EXPECT_EQ(answers, parse(R"({
    "get": [405, null, "only POST and OPTIONS are allowed"],
    "options": 200,
    "missingKey": [500, null, "missing Halyx-Invoke-Key header"],
    "missingCallback": [500, null, "Halyx callback header value must be a numeric string"],
    "negativeError": [500, null, "Halyx error header value must be a numeric string"],
    "tooLarge": [500, null, "Halyx callback header value must be a numeric string"],
    "plainText": [500, null, "content type text/plain is not implemented"]})"));
}

TEST_F(Bridge, AWrongInvokeKeyGetsNoAnswerAndOneLineOnStandardError) {
  // Standard error may already hold text from the start of the program, so its length now marks
  // where the output of this request begins.
  const std::string before = session_.app().standard_error();
  // The made-up key has twenty characters, the length of a real one, so only its value is wrong.
  // Both outcomes of the fetch are mapped to a word, so a refusal would also win the race and fail
  // the test; only silence for 1.5 seconds leaves "pending".
  EXPECT_EQ(session_.eval(R"(
    const url = "ipc://localhost/" + encodeURIComponent("plugin:app|version");
    const answer = fetch(url, { method: "POST", body: "{}", headers: {
      "Content-Type": "application/json", "Halyx-Callback": "1", "Halyx-Error": "2",
      "Halyx-Invoke-Key": "AAAAAAAAAAAAAAAAAAAA" } }).then(() => "answered", () => "failed");
    // No answer may come: this pause looks for one that should not, it waits for nothing.
    const late = new Promise((resolve) => setTimeout(() => resolve("pending"), 1500));
    return await Promise.race([answer, late]);)"),
            "pending");
  std::vector<std::string> lines;
  // The line is written by another process and can arrive after the page's script has finished, so
  // it is polled for instead of read once.
  EXPECT_TRUE(wait_until([&] {
    lines = program_lines(session_.app().standard_error().substr(before.size()));
    return !lines.empty();
  })) << "nothing on standard error for the wrong key";
  EXPECT_EQ(lines, std::vector<std::string>{
                       "quarnel: refused a bridge request that carried a wrong invoke key"});
}

TEST_F(Bridge, DragRegionsDecideByTheWalkAndTheMacDoubleClickWaitsForRelease) {
  // The helper press sends a synthetic mousedown and reports whether a listener prevented its
  // default, which is how the page shows that it took the press as a drag. Dispatch is
  // synchronous, so the answer is ready on return. The elements are put into the document first,
  // because otherwise the event could not bubble up to listeners there.
  const value decisions = session_.eval(R"(
    const make = (html) => { const host = document.createElement("div");
      host.innerHTML = html; document.body.appendChild(host); return host; };
    const press = (element, detail) => {
      const event = new MouseEvent("mousedown", { bubbles: true, cancelable: true, composed: true,
                                                 button: 0, detail });
      element.dispatchEvent(event);
      return event.defaultPrevented;
    };
    const deep = make('<div data-halyx-drag-region="deep"><span>t</span><button>b</button></div>');
    const flat = make('<div data-halyx-drag-region=""><span>t</span></div>');
    const marked = make('<div data-halyx-drag-region="deep"><button data-halyx-drag-region>b</button></div>');
    const stop = make('<div data-halyx-drag-region="deep"><div data-halyx-drag-region="false"><span>x</span></div></div>');
    return {
      deepChild: press(deep.querySelector("span"), 1),
      deepButton: press(deep.querySelector("button"), 1),
      flatSelf: press(flat.firstChild, 1),
      flatChild: press(flat.querySelector("span"), 1),
      markedButton: press(marked.querySelector("button"), 1),
      stopped: press(stop.querySelector("span"), 1),
      doubleClickPress: press(deep.querySelector("span"), 2),
    };)");
  // A "deep" region covers its descendants but not a button, unless the button carries the
  // attribute itself. An empty value covers only the element that has it, and "false" ends the
  // search before an outer region is reached. A press with a click count of 2 is left unprevented,
  // even where a single press is taken.
  EXPECT_EQ(decisions, parse(R"({"deepChild":true,"deepButton":false,"flatSelf":true,
      "flatChild":false,"markedButton":true,"stopped":false,"doubleClickPress":false})"));
}

TEST_F(Bridge, BackAndForwardMouseButtonsBecomePageButtonsAndMoveThroughHistory) {
  // An entry added with pushState belongs to the same document, so going back changes the path
  // without a load. The recorded events and their listeners therefore survive both moves below.
  EXPECT_EQ(session_.eval(R"(
    window.sideEvents = [];
    for (const type of ["mousedown", "mouseup"]) {
      addEventListener(type, (e) => { if (e.button >= 3) sideEvents.push([type, e.button]); });
    }
    history.pushState({}, "", "/second");
    return location.pathname;)"),
            "/second");
  const auto windows = session_.x11().windows_titled("Quarnel");
  ASSERT_FALSE(windows.empty());
  const std::string window = std::to_string(windows.front().id);
  // X numbers the side buttons 8 and 9, while the page sees them as 3 and 4. The pointer is moved
  // into the window first because the click lands wherever the pointer is.
  ASSERT_EQ(std::system(("xdotool mousemove --window " + window + " 300 300 click 8").c_str()), 0);
  // The path and the events are awaited together, since xdotool returning does not mean that the
  // page has handled the click. Comparing the full list then also catches a press or release
  // delivered twice.
  EXPECT_EQ(session_.eval(R"(
    await waitFor(() => location.pathname === "/" && sideEvents.length >= 2,
                  () => "the back button's events and path; saw " +
                        JSON.stringify([location.pathname, sideEvents]));
    return [location.pathname, sideEvents];)"),
            parse(R"(["/", [["mousedown", 3], ["mouseup", 3]]])"));
  ASSERT_EQ(std::system(("xdotool mousemove --window " + window + " 300 300 click 9").c_str()), 0);
  // The first two entries belong to the back button, so they are counted in the wait and cut off
  // before the comparison.
  EXPECT_EQ(session_.eval(R"(
    await waitFor(() => location.pathname === "/second" && sideEvents.length >= 4,
                  () => "the forward button's events and path; saw " +
                        JSON.stringify([location.pathname, sideEvents]));
    return [location.pathname, sideEvents.slice(2)];)"),
            parse(R"(["/second", [["mousedown", 4], ["mouseup", 4]]])"));
}

// Runs the bridge where fetching over its scheme is blocked, so calls have to use the message
// channel. The set-up has the same skip and failure rules as the fixture above.
class BlockedScheme : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << session_.x11().refusal();
    }
    ASSERT_TRUE(session_.started());
  }
  // The page's content security policy allows connections to its own origin only.
  PageSession session_{"blocked-scheme"};
};

TEST_F(BlockedScheme, FallsBackToTheMessageChannelOnceAndStaysThere) {
  // Three calls but one warning show that the failed scheme is tried once and then left alone;
  // trying it again on each call would warn again. The refused command checks that rejections
  // cross the channel as well as results.
  const value result = session_.eval(R"(
    const first = await __HALYX_INTERNALS__.invoke("plugin:app|version");
    const second = await __HALYX_INTERNALS__.invoke("plugin:app|name");
    let refused;
    try { await __HALYX_INTERNALS__.invoke("plugin:app|app_show"); } catch (e) { refused = e; }
    const fallbackWarnings = window.warnings.filter((w) =>
      w.startsWith("IPC custom protocol failed, Halyx will now use the postMessage interface instead"));
    return { first, second, refused, warnings: fallbackWarnings.length };)");
  EXPECT_EQ(result, parse(R"({"first":"0.1.0","second":"Quarnel",
      "refused":"Command plugin:app|app_show not allowed by ACL","warnings":1})"));
}

TEST_F(BlockedScheme, LargeAnswersArriveWholeOverTheMessageChannel) {
  // An rgba answer of n one-digit numbers is 2n + 1 bytes of JSON: 5119 stay under the
  // 10240-byte line and go into the script as they are, 5120 and more cross it.
  const auto result = session_.eval(R"(
    const call = (command, args) => __HALYX_INTERNALS__.invoke("plugin:" + command, args);
    const sizes = [];
    for (const count of [5119, 5120, 5300]) {
      const rgba = Array.from({ length: count }, (_, i) => i % 10);
      const rid = await call("image|new", { rgba, width: 1, height: 1 });
      const back = await call("image|rgba", { rid });
      sizes.push([JSON.stringify(back).length, back.length === count &&
                  back.every((v, i) => v === i % 10)]);
    }
    return sizes;)");
  // The brackets, n digits and n - 1 commas add up to 2n + 1, so 5119 numbers give 10239. Keeping
  // every value to one digit makes that exact. The second field compares each number with its
  // position, so a lost or reordered piece shows even when the length is right.
  EXPECT_EQ(result, parse("[[10239, true], [10241, true], [10601, true]]"));
}

TEST_F(BlockedScheme, AnswersToCallsOfAReloadedDocumentOnlyWarnInTheNextOne) {
  // Calls sent while the document is being replaced are answered into its successor, which
  // has no callbacks under their ids.
  const std::string first_page = session_.server().latest_page();
  // The first call is awaited so that this document has already fallen back to the channel.
  // Otherwise the twenty calls made in pagehide would try the blocked scheme first, while the
  // document is going away.
  const value sent = session_.eval(R"(
    await __HALYX_INTERNALS__.invoke("plugin:app|version");
    addEventListener("pagehide", () => {
      for (let i = 0; i < 20; i++) __HALYX_INTERNALS__.invoke("plugin:app|version");
    });
    location.reload();
    return true;)");
  ASSERT_EQ(sent, true);
  // Waits for the reloaded document's driver to ask for work.
  ASSERT_TRUE(wait_until([&] { return session_.server().latest_page() != first_page; }))
      << "the page was not reloaded";
  int loads = 0;
  for (const RecordedRequest& request : session_.server().requests()) {
    // The comparison adds 1 or 0. Only a GET of the root counts, because the driver's own requests
    // reach the same server.
    loads += request.method == "GET" && request.path == "/";
  }
  EXPECT_EQ(loads, 2);
  // An answer that lands in the new document before its first script has run warns where the
  // page cannot count it yet, so not all twenty need show here. The old document's calls were
  // posted before any of the new one's: once a call of this one is answered, so are they all.
  const value result = session_.eval(R"(
    const prefix = "[HALYX] Couldn't find callback id ";
    const stale = () => window.warnings.filter((w) => w.startsWith(prefix));
    await waitFor(() => stale().length >= 1, "a warning of an answer to the old document's calls");
    const fresh = await __HALYX_INTERNALS__.invoke("plugin:app|version");
    return { stale: stale().length,
             explained: stale().every((w) => /^\[HALYX\] Couldn't find callback id \d+\. This can happen when the page was reloaded /.test(w)),
             fresh };)");
  // A failed script may yield something other than an object, and the member reads below need one,
  // so the test stops here and prints what came back.
  ASSERT_TRUE(result.is_object()) << result;
  EXPECT_GE(result.at("stale").to_number<int>(), 1);
  EXPECT_LE(result.at("stale").to_number<int>(), 20);
  // In JavaScript, every is true for an empty list, so this means something only together with the
  // lower bound of one above.
  EXPECT_EQ(result.at("explained"), true);
  EXPECT_EQ(result.at("fresh"), "0.1.0");
}

TEST_F(BlockedScheme, CallsPostedAsTheDocumentStartsAreAnsweredInOrder) {
  // The page learns its invoke key from the transport's first request and leaves it for the
  // next document, whose head script posts with it at once (pages/blocked-scheme/index.html).
  const std::string first_page = session_.server().latest_page();
  // The wrapper sees the headers before the blocked request fails, so the key is caught even
  // though the fetch never succeeds. The real fetch is put back before the reload. Session storage
  // outlives a reload in the same tab, which is how the key reaches the next document. The length
  // also proves that a key was caught: a missing header would be stored as the text "null", with
  // length 4.
  ASSERT_EQ(session_.eval(R"(
    const fetch = window.fetch;
    window.fetch = (url, init) => {
      sessionStorage.invokeKey = new Headers(init.headers).get("Halyx-Invoke-Key");
      return fetch(url, init);
    };
    await __HALYX_INTERNALS__.invoke("plugin:app|version");
    window.fetch = fetch;
    location.reload();
    return sessionStorage.invokeKey.length;)"),
            20);
  ASSERT_TRUE(wait_until([&] { return session_.server().latest_page() != first_page; }));
  // Each entry pairs a call's number with its answer in the order of arrival, so two swapped
  // answers fail the comparison even if all five came.
  EXPECT_EQ(session_.eval(R"(
    await waitFor(() => window.early.length >= 5,
                  () => "answers to the five early calls; saw " + JSON.stringify(window.early));
    return window.early;)"),
            parse(R"([[0, "0.1.0"], [1, "0.1.0"], [2, "0.1.0"], [3, "0.1.0"], [4, "0.1.0"]])"));
}

TEST_F(BlockedScheme, ADocumentBackFromTheBackForwardCacheCallsOverTheChannelAgain) {
  // A document kept in the back-forward cache is shown again without loading: its calls on
  // showing are answered in it. One it made as it was hidden went out at once, so its answer
  // went where the answers of a replaced document go (the next document, of the same origin),
  // not into the cached one: no call waits there for a return that may never come.
  const std::string first_page = session_.server().latest_page();
  // The entry is pushed before its call is answered and filled in later, so a showing that gets no
  // answer still appears in the list. The listener is added after the page's first showing, which
  // is why only the return is recorded.
  ASSERT_EQ(session_.eval(R"(
    await __HALYX_INTERNALS__.invoke("plugin:app|version");
    window.shows = [];
    addEventListener("pageshow", (event) => {
      const shown = { persisted: event.persisted };
      window.shows.push(shown);
      __HALYX_INTERNALS__.invoke("plugin:app|name").then((name) => { shown.name = name; },
                                                          (e) => { shown.error = String(e); });
    });
    addEventListener("pagehide", (event) => {
      __HALYX_INTERNALS__.invoke("plugin:app|version").then((v) => { window.hidden = v; });
    });
    location.href = "/?next";
    return true;)"),
            true);
  ASSERT_TRUE(wait_until([&] { return session_.server().latest_page() != first_page; }));
  // Returning from the cache is noticed by a change of the latest page, so the second document's
  // value has to be taken before going back.
  const std::string second_page = session_.server().latest_page();
  // The script returns while the second document is still current, so "?next" confirms that the
  // navigation really left the first one.
  ASSERT_EQ(session_.eval(R"(history.back(); return location.search;)"), "?next");
  ASSERT_TRUE(wait_until([&] { return session_.server().latest_page() != second_page; }));
  // An empty search with persisted true shows the original document restored, not loaded again.
  // The last field stays undefined, which JSON writes as null inside an array: the answer to the
  // call made while hiding never reached this document.
  EXPECT_EQ(session_.eval(R"(
    await waitFor(() => window.shows && window.shows.some((s) => s.name || s.error),
                  () => "an answer to the call made on showing again; saw " + JSON.stringify(window.shows));
    return [location.search, window.shows, window.hidden];)"),
            parse(R"(["", [{"persisted": true, "name": "Quarnel"}], null])"));
}

}  // namespace
}  // namespace quarnel::testing
