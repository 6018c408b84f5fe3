// Dispatching page command calls: invoke-key test, access decision, routing to modules, and both
// carriers end to end with the app and channel modules.
#include "bridge/dispatcher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/json/parse.hpp>

#include "bridge/carrier_entry.h"
#include "bridge/channels.h"
#include "bridge/invocation_args.h"
#include "commands/app_module.h"
#include "commands/channel_module.h"
#include "definition/capability.h"

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

// The fixture gives this key to the dispatcher and post() sends it by default, so a test that
// passes no key of its own gets past the key test.
constexpr const char* kKey = "right-key-0123456789";
// The line written to standard error for each request with a wrong key.
constexpr const char* kWrongKeyLine =
    "quarnel: refused a bridge request that carried a wrong invoke key\n";
constexpr const char* kLocalPage = "https://app.quarnel.test/index.html";

// A stand-in "window" module: "title" answers at once, "inner_size" from another thread,
// "scale_factor" reads a required argument, "outer_size" drops the call unanswered; it records
// what it was handed.
class TestWindowModule final : public CommandModule {
 public:
  // The strings are owned copies because the command arrives as a view and the call may be moved
  // away before the test looks at the record.
  struct Seen {
    std::string command;
    std::string window_label;
    std::string webview_label;
  };
  // The module keeps references to both vectors, so whoever owns them must keep them alive for as
  // long as the module is registered.
  explicit TestWindowModule(std::vector<Seen>& seen, std::vector<std::thread>& threads)
      : seen_(seen), threads_(threads) {}

  std::string_view name() const override { return "window"; }
  // True means that the module has taken the command, even if it rejects the call or drops it.
  // False leaves the answer to the dispatcher: activity_name falls through to the end and the page
  // reads "Command activity_name not found".
  bool handle(std::string_view command, Invocation& call) override {
    // The call is recorded before the command is looked at, so unknown commands count too. An
    // empty record therefore proves that nothing reached this module.
    seen_.push_back({std::string(command), call.window_label, call.webview_label});
    if (command == "title") {
      call.responder.resolve(json::value("T"));
      return true;
    }
    if (command == "inner_size") {
      // The whole call moves into the thread, so its responder outlives handle(), which returns
      // before the answer is given. The lambda is mutable because a captured call would otherwise
      // be const. The thread is stored for the fixture to join.
      threads_.emplace_back([call = std::move(call)]() mutable {
        call.responder.resolve(json::parse(R"({"width":800,"height":600})"));
      });
      return true;
    }
    if (command == "outer_size") {
      // Moving the call into a local ends its life at the return, with the responder never used.
      // That is the case in which the carrier has to answer by itself.
      Invocation dropped = std::move(call);
      return true;
    }
    if (command == "scale_factor") {
      // A missing or unreadable argument comes back as an error whose text becomes the rejection.
      // With {"factor":2} the call resolves to 2.
      auto factor = arg<std::uint32_t>(call, "factor");
      if (!factor) {
        call.responder.reject(factor.error());
      } else {
        call.responder.resolve(json::value(*factor));
      }
      return true;
    }
    return false;
  }

 private:
  std::vector<Seen>& seen_;
  std::vector<std::thread>& threads_;
};

// The tests run against the grant that the program itself resolves, so the ACL texts expected
// below change when that grant changes.
std::unique_ptr<definition::AccessPolicy> program_policy() {
  auto resolved = definition::resolve_program_grant();
  EXPECT_TRUE(resolved) << resolved.error();
  return std::make_unique<definition::AccessPolicy>(std::move(resolved->catalogue),
                                                    std::move(resolved->tables));
}

// What became of one request: a response, or a withheld answer when the responder's second
// callback ran. If neither is set, no callback ran at all.
struct SchemeAnswer {
  std::optional<platform::SchemeResponse> response;
  bool withheld = false;

  std::string body() const {
    return response ? std::string(response->body.begin(), response->body.end()) : "<none>";
  }
  // Command results and command errors both come with status 200, so this header is what tells
  // "ok" from "error". Refusals by the carrier itself, such as a 405 or 500, are checked by status
  // instead.
  std::string outcome() const {
    const auto header = response ? response->headers.find("Halyx-Response") : std::nullopt;
    return header ? std::string(*header) : "<none>";
  }
};

class DispatcherTest : public testing::Test {
 protected:
  // The members are initialised before this body runs, so the policy, the queue and the vectors
  // exist when the modules take them. The order of the add calls is the order that the registry
  // reports.
  DispatcherTest() {
    ModuleRegistry modules;
    EXPECT_TRUE(modules.add(std::make_unique<TestWindowModule>(seen_, threads_)));
    EXPECT_TRUE(modules.add(std::make_unique<commands::AppModule>(
        commands::AppFacts{"Quarnel", "0.1.0", "com.ostrel.quarnel"})));
    EXPECT_TRUE(modules.add(std::make_unique<commands::ChannelModule>(queue_)));
    LocalPageRule rule{url::Url::parse("https://app.quarnel.test/").value()};
    dispatcher_ = std::make_unique<Dispatcher>(kKey, std::move(rule), *policy_, std::move(modules));
  }
  // Destroying a std::thread that is still joinable ends the program, so threads that send() has
  // not joined are joined here, before the members go.
  ~DispatcherTest() override {
    for (auto& thread : threads_) {
      thread.join();
    }
  }

  // Only the window label varies; the web view label stays "main".
  CallerContext caller(std::string_view window = "main") { return {window, "main"}; }
  ScriptEvaluator into_scripts() {
    return [this](std::string s) { scripts_.push_back(std::move(s)); };
  }

  // A POST on the scheme with a JSON body, through the whole native path.
  SchemeAnswer post(std::string_view command, std::string_view body = "{}",
                    std::string_view key = kKey, std::string_view page = kLocalPage,
                    std::string_view window = "main",
                    std::vector<platform::HttpHeader> extra_headers = {}) {
    platform::SchemeRequest request;
    request.method = "POST";
    // The command goes into the address as given, so callers percent-encode it: %3A is a colon and
    // %7C a bar, which makes plugin%3Aapp%7Cname the command plugin:app|name.
    request.uri = "ipc://localhost/" + std::string(command);
    request.headers.add("Content-Type", "application/json");
    request.headers.add("Halyx-Invoke-Key", std::string(key));
    request.headers.add("Origin", std::string(page));
    request.headers.add("Halyx-Callback", "1");
    request.headers.add("Halyx-Error", "2");
    for (auto& header : extra_headers) {
      request.headers.add(header.name, header.value);
    }
    request.body.assign(body.begin(), body.end());
    return send(std::move(request), window);
  }

  SchemeAnswer send(platform::SchemeRequest request, std::string_view window = "main") {
    // The answer is shared with both callbacks because they may run on another thread and are
    // owned by the responder, not by this function.
    auto answer = std::make_shared<SchemeAnswer>();
    platform::SchemeResponder responder(
        {[answer](platform::SchemeResponse r) { answer->response = std::move(r); },
         [answer] { answer->withheld = true; }});
    serve_scheme_request(*dispatcher_, std::move(request), caller(window), std::move(responder));
    // "inner_size" answers from its own thread. Joining first guarantees that the answer is
    // written before it is copied out below, without a data race.
    for (auto& thread : threads_) {
      thread.join();
    }
    // A joined thread cannot be joined again, so the list is emptied for the next send() and for
    // the destructor.
    threads_.clear();
    return *answer;
  }

  // Members are destroyed in reverse order, so the dispatcher, declared last, goes first while the
  // policy, queue and vectors that it and its modules were given still exist. Keep it last.
  std::unique_ptr<definition::AccessPolicy> policy_ = program_policy();
  std::shared_ptr<ChannelDataQueue> queue_ = std::make_shared<ChannelDataQueue>();
  std::vector<TestWindowModule::Seen> seen_;
  std::vector<std::thread> threads_;
  std::vector<std::string> scripts_;
  std::unique_ptr<Dispatcher> dispatcher_;
};

TEST_F(DispatcherTest, RegistersModulesInOrderAndRefusesDuplicates) {
  EXPECT_EQ(dispatcher_->modules().order(),
            (std::vector<std::string_view>{"window", "app", "__HALYX_CHANNEL__"}));
  ModuleRegistry modules;
  EXPECT_TRUE(modules.add(std::make_unique<commands::AppModule>(commands::AppFacts{})));
  // The clash is on the module name alone; the facts play no part. The first module stays
  // registered, and the lookup of "App" shows that names are case-sensitive.
  const auto again = modules.add(std::make_unique<commands::AppModule>(commands::AppFacts{}));
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "command module app is already registered");
  EXPECT_EQ(modules.find("app")->name(), "app");
  EXPECT_EQ(modules.find("App"), nullptr);
}

TEST_F(DispatcherTest, AnswersEveryRouteWithItsText) {
  struct Case {
    const char* command;
    const char* outcome;
    const char* body;
    const char* page = kLocalPage;
    const char* window = "main";
    const char* request_body = "{}";
  };
  // The error text shows where a call stopped. "not allowed by ACL" is the access decision,
  // "plugin tray not found" a plugin without a module, and "Command register_listener not found" a
  // module that returned false. The same "foo" is unknown from the local page but refused from
  // another site, and a window labelled "second" is refused as well. An empty request body acts as
  // one without arguments, and the unneeded member "x" is ignored.
  const Case cases[] = {
      {"plugin%3Aapp%7Cname", "ok", R"("Quarnel")"},
      {"plugin%3Aapp%7Cversion", "ok", R"("0.1.0")"},
      {"plugin%3Aapp%7Cidentifier", "ok", R"("com.ostrel.quarnel")"},
      {"plugin%3Aapp%7Chalyx_version", "ok", R"("2.11.2")"},
      {"plugin%3Aapp%7Cbundle_type", "ok", "null"},
      {"plugin%3Aapp%7Csupports_multiple_windows", "ok", "true"},
      {"plugin%3Aapp%7Cregister_listener", "error", R"("Command register_listener not found")"},
      {"plugin%3Aapp%7Cremove_listener", "error", R"("Command remove_listener not found")"},
      {"plugin%3Aapp%7Capp_show", "error", R"("Command plugin:app|app_show not allowed by ACL")"},
      {"plugin%3Awindow%7Ctitle", "ok", R"("T")"},
      {"plugin%3Awindow%7Cinner_size", "ok", R"({"width":800,"height":600})"},
      {"plugin%3Awindow%7Cactivity_name", "error", R"("Command activity_name not found")"},
      {"plugin%3Awindow%7Cset_title", "error",
       R"("Command plugin:window|set_title not allowed by ACL")"},
      {"plugin%3Atray%7Cnew", "error", R"("plugin tray not found")"},
      {"plugin%3Apath%7Cjoin", "error", R"("plugin path not found")"},
      {"foo", "error", R"("Command foo not found")"},
      {"foo", "error", R"("Command foo not allowed by ACL")", "https://elsewhere.test/"},
      {"plugin%3Aapp%7Cversion", "error", R"("Command plugin:app|version not allowed by ACL")",
       "https://elsewhere.test/"},
      {"plugin%3Aapp%7Cversion", "error", R"("Command plugin:app|version not allowed by ACL")",
       kLocalPage, "second"},
      {"plugin%3Awindow%7Cscale_factor", "error",
       R"("invalid args `factor` for command `scale_factor`: command scale_factor missing required key factor")"},
      {"plugin%3Awindow%7Cscale_factor", "error",
       R"("invalid args `factor` for command `scale_factor`: command scale_factor missing required key factor")",
       kLocalPage, "main", ""},
      {"plugin%3Aapp%7Cname", "ok", R"("Quarnel")", kLocalPage, "main", ""},
      {"plugin%3Awindow%7Cscale_factor", "ok", "2", kLocalPage, "main", R"({"factor":2})"},
      {"plugin%3Awindow%7Cscale_factor", "ok", "3", kLocalPage, "main", R"({"factor":3,"x":1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " from " + c.page + " in " + c.window);
    const SchemeAnswer answer = post(c.command, c.request_body, kKey, c.page, c.window);
    ASSERT_TRUE(answer.response);
    // Status 200 holds for the error rows too, since a rejected command is still an answered
    // request.
    EXPECT_EQ(answer.response->status, 200);
    EXPECT_EQ(answer.outcome(), c.outcome);
    EXPECT_EQ(answer.body(), c.body);
  }
}

TEST_F(DispatcherTest, HandsModulesTheBareNameAndLabels) {
  post("plugin%3Awindow%7Ctitle");
  ASSERT_EQ(seen_.size(), 1u);
  // The module sees "title", without the "plugin:window|" that the dispatcher used to choose it.
  EXPECT_EQ(seen_[0].command, "title");
  EXPECT_EQ(seen_[0].window_label, "main");
  EXPECT_EQ(seen_[0].webview_label, "main");
}

TEST_F(DispatcherTest, WrongInvokeKeyIsWithheldWithOneLineNamingNeitherKey) {
  // The keys are one of the right length, the right key without its last character, and an empty
  // one, so a matching prefix is not enough.
  for (const char* key : {"wrong-key-0123456789", "right-key-012345678", ""}) {
    SCOPED_TRACE(key);
    testing::internal::CaptureStderr();
    const SchemeAnswer answer = post("plugin%3Aapp%7Cname", "{}", key);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(answer.response);
    EXPECT_TRUE(answer.withheld);
    EXPECT_EQ(err, kWrongKeyLine);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_EQ(err.find(kKey), std::string::npos);
    // Searching for an empty string succeeds at position 0, so the check makes sense only for a
    // key with text.
    if (*key) {
      EXPECT_EQ(err.find(key), std::string::npos);
    }
  }
  // The key is tested before authorization: a refused command with a wrong key gets nothing.
  testing::internal::CaptureStderr();
  // With the right key this command gets a readable ACL error, as in the route table. Getting no
  // response here shows that the key is tested first.
  const SchemeAnswer refused = post("plugin%3Awindow%7Cset_title", "{}", "nope");
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(refused.response);
  EXPECT_TRUE(seen_.empty());
}

TEST_F(DispatcherTest, TheKeyIsComparedBeforeTheBodyIsParsedAndTheBodyIsBounded) {
  // The bound is 128 * 1024 * 1024 bytes, or 128 MiB.
  const std::string too_large = "request body is larger than 134217728 bytes";
  const std::string unparsable = "[[[[ not json";
  struct Case {
    const char* name;
    const char* key;
    std::string body;
    bool over_bound;  // the carrier found the body longer than the bound and kept none of it
    std::optional<std::string> failure;  // the 500 text; nullopt when the answer is withheld
  };
  const Case cases[] = {
      // A wrong key is refused as it always is, whatever the body: nothing of it is parsed.
      {"wrong key, unparsable body", "wrong-key-0123456789", unparsable, false, std::nullopt},
      {"wrong key, body over the bound", "wrong-key-0123456789", "", true, std::nullopt},
      // With the key the body is read: over the bound a clear refusal, else parsed.
      {"right key, body over the bound", kKey, "", true, too_large},
      {"right key, unparsable body", kKey, unparsable, false, "syntax error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SchemeRequest request;
    request.method = "POST";
    request.uri = "ipc://localhost/plugin%3Awindow%7Ctitle";
    request.headers.add("Content-Type", "application/json");
    request.headers.add("Halyx-Invoke-Key", c.key);
    request.headers.add("Origin", std::string(kLocalPage));
    request.headers.add("Halyx-Callback", "1");
    request.headers.add("Halyx-Error", "2");
    request.body.assign(c.body.begin(), c.body.end());
    // The carrier reports an oversized body through this flag and leaves the body empty, so the
    // bound is tested without allocating 128 MiB.
    request.body_too_large = c.over_bound;
    testing::internal::CaptureStderr();
    const SchemeAnswer answer = send(std::move(request));
    const std::string err = testing::internal::GetCapturedStderr();
    // With the right key a bad body gives a readable 500 and nothing on standard error. With a
    // wrong key the same bodies give only the key line, so their contents make no difference.
    if (c.failure) {
      ASSERT_TRUE(answer.response);
      EXPECT_EQ(answer.response->status, 500);
      EXPECT_EQ(answer.body(), *c.failure);
      EXPECT_EQ(err, "");
    } else {
      EXPECT_FALSE(answer.response);
      EXPECT_TRUE(answer.withheld);
      EXPECT_EQ(err, kWrongKeyLine);
    }
    // "title" is a permitted command that the module would record, so an empty record shows that
    // every case ended before routing.
    EXPECT_TRUE(seen_.empty());
  }
}

TEST_F(DispatcherTest, ServesTheSchemeMethods) {
  platform::SchemeRequest get;
  get.method = "GET";
  get.uri = "ipc://localhost/plugin%3Aapp%7Cname";
  // The request is passed by copy because its address is used again below. It carries no key and
  // still gets a readable 405, so the method is tested before the key.
  const SchemeAnswer refused = send(get);
  ASSERT_TRUE(refused.response);
  EXPECT_EQ(refused.response->status, 405);
  EXPECT_EQ(refused.body(), "only POST and OPTIONS are allowed");
  EXPECT_EQ(refused.response->headers.find("Access-Control-Allow-Origin"), "*");

  // A browser's preflight does not carry the values of custom headers, so OPTIONS has to be
  // answered without a key.
  platform::SchemeRequest preflight;
  preflight.method = "OPTIONS";
  preflight.uri = get.uri;
  const SchemeAnswer options = send(preflight);
  ASSERT_TRUE(options.response);
  EXPECT_EQ(options.response->status, 200);
  EXPECT_EQ(options.response->headers.find("Access-Control-Allow-Headers"), "*");
  EXPECT_TRUE(options.response->body.empty());

  // The key is right but the page cannot be determined without an Origin, so the carrier answers
  // 500 in plain text and no command runs.
  platform::SchemeRequest no_origin;
  no_origin.method = "POST";
  no_origin.uri = get.uri;
  no_origin.headers.add("Halyx-Invoke-Key", kKey);
  const SchemeAnswer unreadable = send(no_origin);
  ASSERT_TRUE(unreadable.response);
  EXPECT_EQ(unreadable.response->status, 500);
  EXPECT_EQ(unreadable.body(), "missing Origin header");
  EXPECT_EQ(unreadable.response->headers.find("Content-Type"), "text/plain");
  EXPECT_EQ(unreadable.response->headers.find("Access-Control-Expose-Headers"), "Halyx-Response");
}

TEST_F(DispatcherTest, ACallDroppedUnansweredGetsAReadable500) {
  // The module returned true for this call and then let it die, so the text comes from the
  // carrier. The cross-origin headers let the page read it instead of seeing a bare network
  // failure.
  const SchemeAnswer dropped = post("plugin%3Awindow%7Couter_size");
  ASSERT_TRUE(dropped.response);
  EXPECT_EQ(dropped.response->status, 500);
  EXPECT_EQ(dropped.body(), "request was dropped without an answer");
  EXPECT_EQ(dropped.response->headers.find("Content-Type"), "text/plain");
  EXPECT_EQ(dropped.response->headers.find("Access-Control-Allow-Origin"), "*");
  EXPECT_EQ(dropped.response->headers.find("Access-Control-Expose-Headers"), "Halyx-Response");
}

TEST_F(DispatcherTest, FetchesAQueuedChannelValueOnceFromAnyPage) {
  Channel channel(ChannelRef{5}, into_scripts(), queue_);
  // The value is 1 + 8190 + 1 = 8192 bytes long. At this size it waits in the queue, and the
  // script only tells the page the id to fetch it by.
  ASSERT_TRUE(channel.send_json("[" + std::string(8190, ' ') + "]"));
  ASSERT_EQ(scripts_.size(), 1u);
  const std::string_view told = "'Halyx-Channel-Id': '";
  const std::size_t at = scripts_[0].find(told);
  ASSERT_NE(at, std::string::npos);
  // The id is the text between the end of the marker and the next quote, so 'Halyx-Channel-Id':
  // '12' gives 12.
  const std::string id = scripts_[0].substr(
      at + told.size(), scripts_[0].find('\'', at + told.size()) - at - told.size());

  // Another site and another window can fetch, although both are refused the app commands; the id
  // in the header selects the value. The body comes back at its full 8192 bytes, with the spaces
  // kept.
  const auto first = post("plugin%3A__HALYX_CHANNEL__%7Cfetch", "null", kKey,
                          "https://elsewhere.test/", "other", {{"Halyx-Channel-Id", id.c_str()}});
  EXPECT_EQ(first.outcome(), "ok");
  EXPECT_EQ(first.body().size(), 8192u);
  // The first fetch took the value out of the queue, so the same id now finds nothing, even from
  // the local page.
  const auto second = post("plugin%3A__HALYX_CHANNEL__%7Cfetch", "null", kKey, kLocalPage, "main",
                           {{"Halyx-Channel-Id", id.c_str()}});
  EXPECT_EQ(second.outcome(), "error");
  EXPECT_EQ(second.body(), R"("data not found")");
  const auto missing = post("plugin%3A__HALYX_CHANNEL__%7Cfetch");
  EXPECT_EQ(missing.body(), R"("missing channel id header")");
}

TEST_F(DispatcherTest, ServesTheMessageCarrier) {
  const url::Url page = url::Url::parse(kLocalPage).value();
  // The head is left open so that each message can add its payload and key. Results go to callback
  // 3 and errors to callback 4.
  const std::string message_head = R"({"cmd":"plugin:app|name","callback":3,"error":4,)";
  serve_channel_message(*dispatcher_,
                        message_head + R"("payload":{},"__HALYX_INVOKE_KEY__":")" + kKey + "\"}",
                        page, caller(), into_scripts());
  serve_channel_message(*dispatcher_,
                        R"({"cmd":"foo","callback":3,"error":4,"payload":null,)"
                        R"("__HALYX_INVOKE_KEY__":")" +
                            std::string(kKey) + "\"}",
                        page, caller(), into_scripts());
  // Text that does not parse yields no callback id, so the error can only go to the page's
  // console.
  serve_channel_message(*dispatcher_, "{not json", page, caller(), into_scripts());

  // Without a payload: refused through the error callback, but only with the right key.
  serve_channel_message(*dispatcher_, message_head + R"("__HALYX_INVOKE_KEY__":")" + kKey + "\"}",
                        page, caller(), into_scripts());

  // Both the complete message and the one without a payload give just the key line. The key is
  // thus tested before the missing payload is noticed.
  for (const char* payload : {R"("payload":{},)", ""}) {
    SCOPED_TRACE(payload);
    testing::internal::CaptureStderr();
    serve_channel_message(*dispatcher_,
                          message_head + payload + R"("__HALYX_INVOKE_KEY__":"wrong"})", page,
                          caller(), into_scripts());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kWrongKeyLine);
  }

  // Six messages leave four scripts, in the order sent: the two with a wrong key add none.
  EXPECT_EQ(scripts_,
            (std::vector<std::string>{
                R"(window.__HALYX_INTERNALS__.runCallback(3, "Quarnel"))",
                R"(window.__HALYX_INTERNALS__.runCallback(4, "Command foo not found"))",
                R"(console.error("syntax error"))",
                R"(window.__HALYX_INTERNALS__.runCallback(4, "missing message member `payload`"))",
            }));
}

// ---- App module -----------------------------------------------------------------------------

// Markers are put together at run time, so that the only whole marker text in the executable is
// the one the app module stores.
constexpr const char* kMarkerPrefix = "__HALYX_BUNDLE_TYPE_VAR_";

TEST(AppModule, ReadsTheBundleTypeMarker) {
  struct Case {
    std::string marker;
    std::optional<std::string_view> type;
  };
  const std::string prefix = kMarkerPrefix;
  // A marker must match as a whole and in case: "deb", "DEBX" and "DE" give no type, nor does a
  // known ending after another prefix. UNK also gives none, which is why bundle_type answers null
  // in the route table.
  const Case cases[] = {
      {prefix + "UNK", std::nullopt}, {prefix + "DEB", "deb"},
      {prefix + "RPM", "rpm"},        {prefix + "APP", "appimage"},
      {prefix + "MSI", "msi"},        {prefix + "NSS", "nsis"},
      {prefix + "deb", std::nullopt}, {prefix + "DEBX", std::nullopt},
      {prefix + "DE", std::nullopt},  {"__HALYX_BUNDLE_TYPE_XYZ_DEB", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    EXPECT_EQ(commands::bundle_type_from_marker(c.marker), c.type);
  }
  EXPECT_EQ(commands::stored_bundle_marker(), prefix + "UNK");
}

TEST(AppModule, TheMarkerStaysInTheExecutableForPackagingTools) {
  // On Linux this path is the running executable, so the test reads its own image from disk.
  std::ifstream file("/proc/self/exe", std::ios::binary);
  ASSERT_TRUE(file);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string marker = std::string(kMarkerPrefix) + "UNK";
  // The search includes the terminating zero byte, so the marker must be stored as a complete C
  // string and not merely as the start of a longer text.
  const std::size_t at = image.find(marker + '\0');
  ASSERT_NE(at, std::string::npos);
}

TEST(AppModule, TakesItsFactsFromTheDefinition) {
  auto definition = definition::build_app_definition({}, "https://app.quarnel.test/");
  ASSERT_TRUE(definition) << definition.error();
  // The facts come from a definition built from empty input, so the expected values are the
  // program's defaults. They equal those that the fixture writes out by hand.
  const auto facts = commands::AppFacts::from_definition(*definition);
  EXPECT_EQ(facts.name, "Quarnel");
  EXPECT_EQ(facts.version, "0.1.0");
  EXPECT_EQ(facts.identifier, "com.ostrel.quarnel");
}

}  // namespace
}  // namespace quarnel::bridge
