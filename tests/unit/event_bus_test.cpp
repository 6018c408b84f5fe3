// The event bus: ids, the registration and delivery scripts, the filters of every emit kind,
// unlisten, failures, native listeners and the close-request question.
#include "bridge/event_bus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/json/parse.hpp>

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

// Registration scripts also open with "(function () { " and are recorded in the same `runs`, so
// FakePages::deliveries uses this longer prefix to tell deliveries apart. A change to the delivery
// wrapper has to be made here too, or deliveries() finds nothing.
constexpr std::string_view kDeliveryStart =
    "(function () { const fn = window['__internal_unstable_listeners_function_id__']; fn && fn(";
// Begins with the "]" that closes the id array, which is why ids_of adds one character back when
// it cuts the array out.
constexpr std::string_view kDeliveryEnd = "]) })()";

// Plays the web views: records the scripts run in each, fails for the labels in `failing`, and
// lists `live` as the web views that exist (nothing when `lists_webviews` is off).
class FakePages final : public ScriptSink {
 public:
  // The document is recorded before the failure check, so `documents` also counts refused runs,
  // while `log` and `runs` hold only scripts that succeeded.
  Expected<void> run_script(std::string_view label, platform::DocumentId document,
                            std::string script) override {
    // Listens from several threads can arrive here at once. Only this method takes the lock:
    // deliveries() and the public fields are read without it, so a test must join its threads
    // before it looks at them.
    std::lock_guard lock(mutex_);
    documents.push_back(document);
    if (failing.count(std::string(label)) != 0) {
      return fail("webview " + std::string(label) + " cannot run scripts");
    }
    log.push_back("script " + std::string(label));
    runs.emplace_back(std::string(label), std::move(script));
    return {};
  }
  // No list is not the same as an empty list: with std::nullopt the bus falls back to the web
  // views that have registered listeners.
  std::optional<std::vector<std::string>> live_webviews() const override {
    if (!lists_webviews) {
      return std::nullopt;
    }
    return live;
  }

  // The document each script was for, in the order run.
  std::vector<platform::DocumentId> documents;
  // The delivery scripts run in `label`, oldest first.
  std::vector<std::string> deliveries(const std::string& label) const {
    std::vector<std::string> scripts;
    // Goes by prefix as well as label, because the registration scripts of the same web view are
    // in `runs` too.
    for (const auto& [where, script] : runs) {
      if (where == label && std::string_view(script).starts_with(kDeliveryStart)) {
        scripts.push_back(script);
      }
    }
    return scripts;
  }

  // A test that uses other labels sets this before it emits, since delivery skips web views that
  // are not listed.
  std::vector<std::string> live = {"main"};
  bool lists_webviews = true;
  // May change between calls, so that a web view can accept its registration and fail at delivery,
  // or the other way round.
  std::set<std::string> failing;
  std::vector<std::pair<std::string, std::string>> runs;
  std::vector<std::string> log;  // "script <label>" and whatever the test adds

 private:
  std::mutex mutex_;
};

// The ids a delivery script passes to the page, sorted.
std::vector<EventId> ids_of(const std::string& script) {
  // Searched from the end because a payload may itself contain "}, [". After the real separator
  // come only ids and the fixed tail, so the last match is the right one.
  const auto start = script.rfind("}, [");
  EXPECT_NE(start, std::string::npos) << script;
  EXPECT_TRUE(std::string_view(script).ends_with(kDeliveryEnd)) << script;
  // `start + 3` skips "}, " and lands on "[". The tail is 7 characters long and its first, "]", is
  // kept: for a script ending in "[3,1]) })()", 11 characters from the bracket, 11 - 7 + 1 = 5 are
  // taken, giving "[3,1]".
  const std::string array =
      script.substr(start + 3, script.size() - kDeliveryEnd.size() + 1 - (start + 3));
  std::vector<EventId> ids;
  const json::value parsed = json::parse(array);
  for (const json::value& id : parsed.as_array()) {
    // The parser stores small integers as signed, so as_uint64() would refuse them; to_number
    // converts from either kind.
    ids.push_back(static_cast<EventId>(id.to_number<std::uint64_t>()));
  }
  // Sorted so that callers compare which ids were reached without depending on their order in the
  // script.
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The payload JSON text of a delivery script.
std::string payload_of(const std::string& script) {
  // The first match is the real key, because only the event name comes before it and a valid name
  // holds no space. The 9 below is the length of "payload: ".
  const auto start = script.find("payload: ");
  const auto end = script.rfind("}, [");
  return script.substr(start + 9, end - (start + 9));
}

// For names known to be valid: the result is unwrapped without a check.
EventName name(std::string_view text) {
  return EventName::parse(text).value();
}

// In the registration script both tables are created only when undefined, so a later listen keeps
// the earlier entries. They have no prototype, so an event named like an inherited property such
// as "constructor" is not taken for an existing table. The entry is configurable because a
// property defined otherwise could not be deleted by the page.
TEST(EventBus, ScriptTexts) {
  EXPECT_EQ(listen_script("halyx://resize", EventTarget::window("main"), 7, 42),
            "(function () { if (window['__internal_unstable_listeners_object_id__'] === "
            "undefined) { Object.defineProperty(window, "
            "'__internal_unstable_listeners_object_id__', { value: Object.create(null) }); } "
            "const listeners = window['__internal_unstable_listeners_object_id__']; if "
            "(listeners['halyx://resize'] === undefined) { Object.defineProperty(listeners, "
            "'halyx://resize', { value: Object.create(null) }); } "
            "Object.defineProperty(listeners['halyx://resize'], 7, { value: { target: "
            "{\"kind\":\"Window\",\"label\":\"main\"}, handlerId: 42 }, configurable: true }); "
            "})()");
  // Given out of order on purpose: the script writes the ids as passed and does not sort them. The
  // `fn &&` in the expected text makes the delivery do nothing in a page that has not defined the
  // function.
  const EventId ids[] = {3, 1};
  EXPECT_EQ(delivery_script("halyx://move", R"({"x":-5,"y":7})", ids),
            "(function () { const fn = window['__internal_unstable_listeners_function_id__']; fn "
            "&& fn({event: 'halyx://move', payload: {\"x\":-5,\"y\":7}}, [3,1]) })()");
  // An empty name and an empty id list still have to give a well-formed call, with '' and [].
  EXPECT_EQ(delivery_script("", "null", {}),
            "(function () { const fn = window['__internal_unstable_listeners_function_id__']; fn "
            "&& fn({event: '', payload: null}, []) })()");
}

TEST(EventBus, ListenRunsTheRegistrationScriptInTheCallingWebviewAndCountsIdsAcrossWebviews) {
  FakePages pages;
  pages.live = {"main", "second"};
  EventBus bus(pages);
  // The second call listens in "second" for a target that names "main": the script must run in the
  // calling web view, not in the one the target names.
  const struct {
    const char* webview;
    const char* event;
    EventTarget target;
    CallbackId handler;
  } calls[] = {
      {"main", "a", EventTarget::any(), 10},
      {"second", "a", EventTarget::window("main"), 11},
      {"main", "b", EventTarget::app(), 12},
  };
  EventId expected_id = 0;
  for (const auto& call : calls) {
    // No document has begun on this bus, and a listen for document 0 is then accepted. The tests
    // that are not about documents rely on this.
    const auto id = bus.listen(call.webview, 0, name(call.event), call.target, call.handler);
    ASSERT_TRUE(id) << id.error();
    EXPECT_EQ(*id, expected_id);
    // Ids start at 0 and each listen runs exactly one script, so after id 2 there are 3 runs.
    ASSERT_EQ(pages.runs.size(), expected_id + 1);
    EXPECT_EQ(pages.runs.back().first, call.webview);
    EXPECT_EQ(pages.runs.back().second,
              listen_script(call.event, call.target, expected_id, call.handler));
    ++expected_id;
  }
  // Native listeners take their ids from the same counter.
  EXPECT_EQ(bus.listen_native("a", [](const NativeEvent&) {}).value(), 3u);
  EXPECT_EQ(bus.listen("second", 0, name("a"), EventTarget::any(), 13).value(), 4u);
}

TEST(EventBus, IdsStayUniqueUnderConcurrentListens) {
  FakePages pages;
  EventBus bus(pages);
  constexpr int kThreads = 4;
  constexpr int kPerThread = 100;
  // Sized before the threads start, so each thread appends only to its own inner vector and needs
  // no lock.
  std::vector<std::vector<EventId>> ids(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        ids[t].push_back(bus.listen("main", 0, name("e"), EventTarget::any(), 1).value());
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  std::set<EventId> all;
  for (const auto& list : ids) {
    all.insert(list.begin(), list.end());
  }
  ASSERT_EQ(all.size(), std::size_t{kThreads * kPerThread});
  // 400 distinct ids counted from 0 with 399 as the largest leave no gap, so no listen skipped or
  // lost a number.
  EXPECT_EQ(*all.rbegin(), EventId{kThreads * kPerThread - 1});
  ASSERT_TRUE(bus.emit("e"));
  // Unique ids alone would not show that the registrations survived; one delivery naming all 400
  // does.
  EXPECT_EQ(ids_of(pages.deliveries("main").at(0)).size(), all.size());
}

TEST(EventBus, EveryEmitKindReachesTheListenersOfItsFilter) {
  FakePages pages;
  EventBus bus(pages);
  // All ten are registered from "main", so the filter under test is the listener's target and not
  // the web view it lives in.
  const std::pair<const char*, EventTarget> listeners[] = {
      {"Any", EventTarget::any()},
      {"App", EventTarget::app()},
      {"AnyLabel main", EventTarget::any_label("main")},
      {"Window main", EventTarget::window("main")},
      {"Webview main", EventTarget::webview("main")},
      {"WebviewWindow main", EventTarget::webview_window("main")},
      {"AnyLabel other", EventTarget::any_label("other")},
      {"Window other", EventTarget::window("other")},
      {"Webview other", EventTarget::webview("other")},
      {"WebviewWindow other", EventTarget::webview_window("other")},
  };
  std::map<EventId, std::string> names;
  for (const auto& [listener_name, target] : listeners) {
    names[bus.listen("main", 0, name("e"), target, 1).value()] = listener_name;
  }
  using Emit = std::function<Expected<void>(EventBus&)>;
  // The closure copies the target, since it is stored in the table and run long after the argument
  // is gone.
  auto to = [](EventTarget target) -> Emit {
    return [target](EventBus& bus) { return bus.emit_to(target, "e"); };
  };
  const std::set<std::string> everyone = {"Any",
                                          "App",
                                          "AnyLabel main",
                                          "Window main",
                                          "Webview main",
                                          "WebviewWindow main",
                                          "AnyLabel other",
                                          "Window other",
                                          "Webview other",
                                          "WebviewWindow other"};
  // "Any" listeners are reached by each kind of emit here. An emit to the label "main" reaches the
  // targets of that label but not "App". The window event differs from emit_to with a Window
  // target: it reaches "WebviewWindow main" and leaves out "AnyLabel main", where emit_to does the
  // reverse.
  const struct {
    const char* emit;
    Emit run;
    std::set<std::string> reached;
  } cases[] = {
      {"emit", [](EventBus& bus) { return bus.emit("e"); }, everyone},
      {"emit_to Any", to(EventTarget::any()), everyone},
      {"emit_to AnyLabel main",
       to(EventTarget::any_label("main")),
       {"Any", "AnyLabel main", "Window main", "Webview main", "WebviewWindow main"}},
      {"emit_to App", to(EventTarget::app()), {"Any", "App"}},
      {"emit_to Window main",
       to(EventTarget::window("main")),
       {"Any", "AnyLabel main", "Window main"}},
      {"emit_to Webview main",
       to(EventTarget::webview("main")),
       {"Any", "AnyLabel main", "Webview main"}},
      {"emit_to WebviewWindow main",
       to(EventTarget::webview_window("main")),
       {"Any", "AnyLabel main", "WebviewWindow main"}},
      {"emit_to Window other",
       to(EventTarget::window("other")),
       {"Any", "AnyLabel other", "Window other"}},
      {"emit_to Window ghost", to(EventTarget::window("ghost")), {"Any"}},
      {"window event of main",
       [](EventBus& bus) { return bus.emit_to_window("main", "e"); },
       {"Any", "Window main", "WebviewWindow main"}},
      {"window event of other",
       [](EventBus& bus) { return bus.emit_to_window("other", "e"); },
       {"Any", "Window other", "WebviewWindow other"}},
      {"web-view event of main",
       [](EventBus& bus) { return bus.emit_to_webview("main", "e"); },
       {"Any", "Webview main", "WebviewWindow main"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.emit);
    // The runs of the registrations and of earlier cases would otherwise be counted against the
    // single script expected below.
    pages.runs.clear();
    ASSERT_TRUE(c.run(bus));
    const auto scripts = pages.deliveries("main");
    // One script per web view carries all the ids reached there, however many listeners match.
    ASSERT_EQ(scripts.size(), 1u);
    std::set<std::string> reached;
    for (EventId id : ids_of(scripts[0])) {
      reached.insert(names.at(id));
    }
    EXPECT_EQ(reached, c.reached);
  }
}

TEST(EventBus, ListenersAreReachedOnlyThroughTheirOwnWebview) {
  FakePages pages;
  pages.live = {"main", "second", "quiet"};
  EventBus bus(pages);
  const EventId in_main = bus.listen("main", 0, name("e"), EventTarget::any(), 1).value();
  const EventId in_second = bus.listen("second", 0, name("e"), EventTarget::any(), 1).value();
  // A listener for another event must not make its web view a target of "e".
  bus.listen("quiet", 0, name("other"), EventTarget::any(), 1).value();
  // Drops the three registration scripts, so that the count below covers deliveries only.
  pages.runs.clear();
  ASSERT_TRUE(bus.emit("e", json::parse(R"({"n":1})")));
  ASSERT_EQ(pages.runs.size(), 2u);  // nothing runs in a web view without listeners for "e"
  EXPECT_EQ(ids_of(pages.deliveries("main").at(0)), std::vector<EventId>{in_main});
  EXPECT_EQ(ids_of(pages.deliveries("second").at(0)), std::vector<EventId>{in_second});
  EXPECT_EQ(payload_of(pages.deliveries("main").at(0)), R"({"n":1})");
}

TEST(EventBus, PayloadIsNullWithoutOne) {
  FakePages pages;
  EventBus bus(pages);
  bus.listen("main", 0, name("e"), EventTarget::any(), 1).value();
  ASSERT_TRUE(bus.emit("e"));
  // A string payload is encoded as JSON, so its quotes are part of the text compared below.
  ASSERT_TRUE(bus.emit_to(EventTarget::any(), "e", "light"));
  const auto scripts = pages.deliveries("main");
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(payload_of(scripts[0]), "null");
  EXPECT_EQ(payload_of(scripts[1]), "\"light\"");
}

TEST(EventBus, UnlistenStopsDeliveryInEveryWebview) {
  FakePages pages;
  pages.live = {"main", "second"};
  EventBus bus(pages);
  const EventId first = bus.listen("main", 0, name("e"), EventTarget::any(), 1).value();
  const EventId second = bus.listen("main", 0, name("e"), EventTarget::any(), 2).value();
  const EventId elsewhere = bus.listen("second", 0, name("e"), EventTarget::any(), 3).value();
  // Kept to the end to show that removing the listeners of "e" leaves those of "f" alone.
  const EventId other_event = bus.listen("main", 0, name("f"), EventTarget::any(), 4).value();
  const std::size_t registration_scripts = pages.runs.size();

  bus.unlisten("e", first);
  bus.unlisten("e", 999);                              // unknown ids are ignored
  bus.unlisten("f", second);                           // an id under another event is not touched
  bus.unlisten("none", elsewhere);                     // nor under an event nobody listens to
  EXPECT_EQ(pages.runs.size(), registration_scripts);  // unlisten runs no script
  ASSERT_TRUE(bus.emit("e"));
  EXPECT_EQ(ids_of(pages.deliveries("main").at(0)), std::vector<EventId>{second});
  EXPECT_EQ(ids_of(pages.deliveries("second").at(0)), std::vector<EventId>{elsewhere});

  bus.unlisten("e", second);
  bus.unlisten("e", elsewhere);
  pages.runs.clear();
  ASSERT_TRUE(bus.emit("e"));
  // With its last listener gone the event runs no script at all, not one with an empty id list.
  EXPECT_TRUE(pages.runs.empty());
  ASSERT_TRUE(bus.emit("f"));
  EXPECT_EQ(ids_of(pages.deliveries("main").at(0)), std::vector<EventId>{other_event});
}

TEST(EventBus, ListenWhoseScriptFailsRegistersNothing) {
  FakePages pages;
  pages.live = {"main", "broken"};
  pages.failing = {"broken"};
  EventBus bus(pages);
  const auto refused = bus.listen("broken", 0, name("e"), EventTarget::any(), 1);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "webview broken cannot run scripts");
  // The web view works again before the emit, so an empty `runs` means that nothing was
  // registered, not that a delivery was refused.
  pages.failing.clear();
  ASSERT_TRUE(bus.emit("e"));
  EXPECT_TRUE(pages.runs.empty());
  // The id was taken all the same.
  EXPECT_EQ(bus.listen("main", 0, name("e"), EventTarget::any(), 1).value(), 1u);
}

TEST(EventBus, DeliveryStopsAtTheFirstWebviewThatFails) {
  FakePages pages;
  pages.live = {"a", "b", "c"};
  EventBus bus(pages);
  for (const char* label : {"a", "b", "c"}) {
    bus.listen(label, 0, name("e"), EventTarget::any(), 1).value();
  }
  bool native_called = false;
  // Native listeners come after the web views, so a failure in "b" must keep this one from being
  // called as well.
  bus.listen_native("e", [&](const NativeEvent&) { native_called = true; }).value();
  pages.runs.clear();
  pages.failing = {"b"};
  const auto emitted = bus.emit("e");
  ASSERT_FALSE(emitted);
  EXPECT_EQ(emitted.error(), "webview b cannot run scripts");
  // What was already delivered stays delivered: "a" ran its script before "b" failed, and only "c"
  // and the native listener are cut off.
  EXPECT_EQ(pages.deliveries("a").size(), 1u);
  EXPECT_TRUE(pages.deliveries("c").empty());
  EXPECT_FALSE(native_called);
}

TEST(EventBus, DeliveryVisitsOnlyLiveWebviews) {
  FakePages pages;
  pages.live = {"main", "gone"};
  EventBus bus(pages);
  bus.listen("gone", 0, name("e"), EventTarget::any(), 1).value();
  const EventId in_main = bus.listen("main", 0, name("e"), EventTarget::any(), 1).value();
  // The registration of "gone" is still held by the bus; only the list of live web views changes.
  pages.live = {"main"};
  pages.failing = {"gone"};  // running there would fail: it must not be tried
  pages.runs.clear();
  ASSERT_TRUE(bus.emit("e"));
  ASSERT_EQ(pages.runs.size(), 1u);
  EXPECT_EQ(ids_of(pages.deliveries("main").at(0)), std::vector<EventId>{in_main});
}

TEST(EventBus, NativeListenersRunAfterThePageListeners) {
  FakePages pages;
  pages.live = {"main", "second"};
  EventBus bus(pages);
  bus.listen("main", 0, name("e"), EventTarget::any(), 1).value();
  bus.listen("second", 0, name("e"), EventTarget::any(), 1).value();
  std::vector<std::string> payloads;
  // The callback asks the bus a question while an emit is under way. If the bus held a
  // non-recursive lock while calling native listeners, that call would deadlock.
  const EventId native =
      bus.listen_native("e",
                        [&](const NativeEvent& event) {
                          // Written to the same log as the scripts, which lets one comparison
                          // check the order across both kinds of listener.
                          pages.log.push_back("native");
                          EXPECT_EQ(event.name, "e");
                          // Stored as a string of its own because it is read after the emit has
                          // returned.
                          payloads.emplace_back(event.payload_json);
                          // A native listener may use the bus.
                          EXPECT_FALSE(bus.has_window_listener("main", "halyx://close-requested"));
                        })
          .value();
  // Must leave no "other" in the log, which shows that native listeners are picked by event name
  // too.
  bus.listen_native("other", [&](const NativeEvent&) { pages.log.push_back("other"); }).value();
  pages.log.clear();
  ASSERT_TRUE(bus.emit("e", json::parse("[1,2]")));
  EXPECT_EQ(pages.log, (std::vector<std::string>{"script main", "script second", "native"}));
  EXPECT_EQ(payloads, std::vector<std::string>{"[1,2]"});

  bus.unlisten_native(native);
  pages.log.clear();
  ASSERT_TRUE(bus.emit("e"));
  EXPECT_EQ(pages.log, (std::vector<std::string>{"script main", "script second"}));
}

TEST(EventBus, NativeListenersPassTheSameFilters) {
  FakePages pages;
  EventBus bus(pages);
  std::vector<EventId> called;
  auto record = [&](const NativeEvent& event) { called.push_back(event.id); };
  // Registered without a target, and reached below by the event of a window it never named: the
  // default filters like "Any".
  const EventId any = bus.listen_native("e", record).value();
  const EventId window = bus.listen_native("e", record, EventTarget::window("main")).value();
  ASSERT_TRUE(bus.emit_to_window("other", "e"));
  EXPECT_EQ(called, std::vector<EventId>{any});
  called.clear();
  ASSERT_TRUE(bus.emit_to_window("main", "e"));
  // Native listeners are called in the order of their registration.
  EXPECT_EQ(called, (std::vector<EventId>{any, window}));
  EXPECT_TRUE(pages.runs.empty());  // no page listeners, no scripts
}

TEST(EventBus, NativeEmittersAreRefusedBadNamesAndUnencodablePayloads) {
  FakePages pages;
  EventBus bus(pages);
  // Gives "e" a listener in a live web view, so a payload that slipped through would leave a
  // script behind.
  bus.listen("main", 0, name("e"), EventTarget::any(), 1).value();
  pages.runs.clear();
  // The native side takes names as plain text and uses the wording that quotes the refused name,
  // unlike the one EventName::parse gives for command arguments.
  const std::string bad_name =
      "only alphanumeric, '-', '/', ':', '_' permitted for event names: my.event";
  const Expected<void> refused[] = {
      bus.emit("my.event"),
      bus.emit_to(EventTarget::app(), "my.event"),
      bus.emit_to_window("main", "my.event"),
      bus.emit_to_webview("main", "my.event"),
  };
  for (const auto& result : refused) {
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), bad_name);
  }
  const auto native = bus.listen_native("my.event", [](const NativeEvent&) {});
  ASSERT_FALSE(native);
  EXPECT_EQ(native.error(), bad_name);

  json::object payload;
  // The NaN sits inside an array inside an object, so the encoder has to look into nested values.
  payload["size"] = json::array{1.0, std::nan("")};
  const auto unencodable = bus.emit("e", payload);
  ASSERT_FALSE(unencodable);
  EXPECT_EQ(unencodable.error(), "cannot encode the event payload as JSON: NaN has no JSON form");
  // Infinity has no JSON form either. Here the plain number is the whole payload and goes through
  // another emitter.
  EXPECT_FALSE(bus.emit_to_window("main", "e", HUGE_VAL));
  // Encoding comes before any delivery, so a refused payload reaches no page.
  EXPECT_TRUE(pages.runs.empty());
}

TEST(EventBus, CloseRequestedListenerQuestion) {
  // Only the Window and WebviewWindow targets of the asked label count. An "Any" listener does
  // receive a window event of "main", yet it does not count here, so the answer is narrower than
  // the delivery filter.
  const struct {
    const char* event;
    EventTarget target;
    bool keeps_main_open;
  } cases[] = {
      {"halyx://close-requested", EventTarget::window("main"), true},
      {"halyx://close-requested", EventTarget::webview_window("main"), true},
      {"halyx://close-requested", EventTarget::any(), false},
      {"halyx://close-requested", EventTarget::any_label("main"), false},
      {"halyx://close-requested", EventTarget::webview("main"), false},
      {"halyx://close-requested", EventTarget::window("other"), false},
      {"halyx://destroyed", EventTarget::window("main"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(to_json_text(c.target) + " " + c.event);
    // A new bus for each case, so no listener of an earlier case can change the answer.
    FakePages pages;
    pages.live = {"main", "other"};
    EventBus bus(pages);
    EXPECT_FALSE(bus.has_window_listener("main", "halyx://close-requested"));
    // Registered from another web view: any web view's listener counts.
    const EventId id = bus.listen("other", 0, name(c.event), c.target, 1).value();
    EXPECT_EQ(bus.has_window_listener("main", "halyx://close-requested"), c.keeps_main_open);
    // The answer follows the current registrations, so it must fall back to false as soon as the
    // listener is gone.
    bus.unlisten(c.event, id);
    EXPECT_FALSE(bus.has_window_listener("main", "halyx://close-requested"));
  }
}

TEST(EventBus, WithoutALiveListEveryRegisteredWebviewIsVisited) {
  FakePages pages;
  pages.lists_webviews = false;
  EventBus bus(pages);
  // Registered as "b" then "a" but expected as "a" then "b": without a live list the web views are
  // visited by label, not by time of registration.
  bus.listen("b", 0, name("e"), EventTarget::any(), 1).value();
  bus.listen("a", 0, name("e"), EventTarget::any(), 1).value();
  pages.log.clear();
  ASSERT_TRUE(bus.emit("e"));
  EXPECT_EQ(pages.log, (std::vector<std::string>{"script a", "script b"}));
}

TEST(EventBus, ListenersEndWithTheirDocumentAndOnlyTheShowingDocumentRegisters) {
  FakePages pages;
  pages.live = {"main", "second"};
  EventBus bus(pages);
  // Document numbers belong to a web view: "main" is at 1 while "second" is at 7, and a listen is
  // matched against the number of its own web view.
  bus.begin_document("main", 1);
  bus.begin_document("second", 7);
  const EventId kept =
      bus.listen("main", 1, name("halyx://close-requested"), EventTarget::window("main"), 1)
          .value();
  bus.listen("second", 7, name("e"), EventTarget::any(), 2).value();
  EXPECT_TRUE(bus.has_window_listener("main", "halyx://close-requested"));
  // This emit runs one script, in "main", since "second" listens only for "e". After the two
  // registrations, for documents 1 and 7, that adds another 1.
  ASSERT_TRUE(bus.emit("halyx://close-requested"));
  // Every script names the document it is for.
  EXPECT_EQ(pages.documents, (std::vector<platform::DocumentId>{1, 7, 1}));

  // A new document in "main" (a reload as much as another site): its listeners end there, the
  // other web view's stay.
  bus.begin_document("main", 2);
  EXPECT_FALSE(bus.has_window_listener("main", "halyx://close-requested"));
  pages.runs.clear();
  // Emitting to nobody still succeeds; only the missing script shows that the old listener is
  // gone.
  ASSERT_TRUE(bus.emit("halyx://close-requested"));
  ASSERT_TRUE(bus.emit("e"));
  EXPECT_TRUE(pages.deliveries("main").empty());
  EXPECT_EQ(pages.deliveries("second").size(), 1u);

  // A listen from the replaced document, arriving late, is answered but registers nothing and
  // runs nothing; the new document's own listen registers.
  pages.runs.clear();
  const EventId late =
      bus.listen("main", 1, name("halyx://close-requested"), EventTarget::window("main"), 3)
          .value();
  // The late listen still takes a number from the shared counter: `kept` is 0, the listener in
  // "second" is 1, and this one is 2.
  EXPECT_GT(late, kept);
  EXPECT_TRUE(pages.runs.empty());
  EXPECT_FALSE(bus.has_window_listener("main", "halyx://close-requested"));
  bus.listen("main", 2, name("halyx://close-requested"), EventTarget::window("main"), 4).value();
  EXPECT_TRUE(bus.has_window_listener("main", "halyx://close-requested"));
  // The last script run is the registration for document 2, so the refused listen left nothing
  // behind it.
  EXPECT_EQ(pages.documents.back(), 2u);
}

}  // namespace
}  // namespace quarnel::bridge
