// Images held for the page and their release: the "image" and "resources" modules through the
// headless application, the image value forms, and the checked hand-over to a native picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <boost/json/parse.hpp>

#include "bridge/command_args.h"
#include "commands/image_module.h"
#include "commands/image_resource.h"
#include "commands/resources_module.h"
#include "support/headless_app.h"

namespace quarnel::testing {
namespace {

namespace json = boost::json;
using commands::ImageResource;
using commands::ImageValue;
using commands::Resource;
using commands::ResourceId;
using commands::ResourceTable;

// Gives the ids it is told, in order, as native-order bytes.
class ScriptedRandom final : public platform::RandomSource {
 public:
  explicit ScriptedRandom(std::deque<std::uint32_t> ids) : ids_(std::move(ids)) {}
  // Each call uses up one id, and a call after the last one fails. Four bytes are written whatever
  // the size of `out`, so the caller must pass room for at least four.
  Expected<void> fill(std::span<std::uint8_t> out) override {
    if (ids_.empty()) {
      return fail("no entropy");
    }
    const std::uint32_t id = ids_.front();
    ids_.pop_front();
    std::memcpy(out.data(), &id, sizeof id);
    return {};
  }

 private:
  std::deque<std::uint32_t> ids_;
};

// Some other kind of object held for the page; counts its close actions.
struct Held final : Resource {
  explicit Held(int* closed = nullptr) : closed_(closed) {}
  void close() override {
    // A null counter is allowed, for tests that need only an object that is no image.
    if (closed_ != nullptr) {
      ++*closed_;
    }
  }
  // Not owned: the counter must outlive every table that may still close this object.
  int* closed_;
};

// EXPECT is used because ASSERT needs a function that returns void. After a refused call the
// failure is recorded with its body, and the conversion then throws if the value is no number.
ResourceId id_of(const CallResult& result) {
  EXPECT_TRUE(result.ok) << result.body;
  return json::value_to<ResourceId>(result.value);
}

// The refusal a page gets for a resource id that names no image it may use.
std::string invalid_resource(ResourceId id) {
  return "The resource id " + std::to_string(id) + " is invalid.";
}

json::value rid(ResourceId id) {
  return json::object{{"rid", id}};
}

std::shared_ptr<ResourceTable> main_table(HeadlessApp& app) {
  return app.shell().webview_resources("main");
}

TEST(ImageModule, NewKeepsTheBytesAsGivenAndReportsTheSizeInOrder) {
  HeadlessApp app;
  // Five bytes for a 2 × 2 image: accepted, and handed back unchanged.
  const auto id = id_of(app.invoke(
      "plugin:image|new", json::parse(R"({"rgba":[0,1,127,255,9],"width":2,"height":2})")));
  // The new image belongs to the calling web view alone; neither the window's table nor the
  // application's gets an entry.
  EXPECT_TRUE(main_table(app)->contains(id));
  EXPECT_FALSE(app.shell().window_resources("main")->contains(id));
  EXPECT_FALSE(app.shell().app_resources().contains(id));

  const auto rgba = app.invoke("plugin:image|rgba", rid(id));
  EXPECT_TRUE(rgba.ok);
  // The bytes go as they are, and the page receives the array of their numbers.
  EXPECT_EQ(rgba.content_type, "application/x-byte-array");
  // The length is given because the data starts with a zero byte, where a plain C string would
  // end.
  EXPECT_EQ(rgba.body, std::string("\x00\x01\x7f\xff\x09", 5));
  EXPECT_EQ(json::serialize(rgba.value), "[0,1,127,255,9]");

  const auto size = app.invoke("plugin:image|size", rid(id));
  EXPECT_TRUE(size.ok);
  EXPECT_EQ(size.body, R"({"width":2,"height":2})");
}

TEST(ImageModule, LargeImageRoundTrip) {
  HeadlessApp app;
  constexpr std::uint32_t kSide = 1024;  // 4 MiB of pixels
  json::array bytes;
  bytes.reserve(std::size_t{kSide} * kSide * 4);
  std::string expected = "[";
  for (std::size_t i = 0; i < std::size_t{kSide} * kSide * 4; ++i) {
    // Seven is odd, so the pattern runs through all 256 byte values before it repeats: i = 1 gives
    // 7, and i = 37 gives 259 % 256 = 3. A dropped or shifted byte therefore changes the text that
    // comes back.
    const auto byte = static_cast<std::uint8_t>((i * 7) % 256);
    bytes.emplace_back(byte);
    if (i != 0) {
      expected.push_back(',');
    }
    expected += std::to_string(byte);
  }
  expected.push_back(']');
  const auto id = id_of(
      app.invoke("plugin:image|new",
                 json::object{{"rgba", std::move(bytes)}, {"width", kSide}, {"height", kSide}}));
  const auto rgba = app.invoke("plugin:image|rgba", rid(id));
  EXPECT_TRUE(rgba.ok);
  // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not two texts of
  // many megabytes.
  EXPECT_TRUE(json::serialize(rgba.value) == expected) << "the bytes came back changed";
}

TEST(ImageModule, RefusalsChangeNothing) {
  HeadlessApp app;
  auto table = main_table(app);
  // An object of another kind under a valid id. Asking for it as an image must give the same
  // refusal as an id that is not held, so the page cannot tell the two apart.
  const auto other = *table->add(std::make_shared<Held>());
  const auto unknown = other + 1;  // the table holds one id only
  struct Case {
    const char* command;
    json::value payload;
    // Only the start of the text is compared, so a row may stop before the detail that follows the
    // argument and command names.
    std::string error;
  };
  const Case cases[] = {
      {"new", json::parse(R"({"rgba":[0,256],"width":1,"height":1})"),
       "invalid args `rgba` for command `new`: "},
      {"new", json::parse(R"({"rgba":[0],"width":-1,"height":1})"),
       "invalid args `width` for command `new`: "},
      {"new", json::parse(R"({"rgba":[0],"width":1})"),
       "invalid args `height` for command `new`: command new missing required key height"},
      {"rgba", rid(other), invalid_resource(other)},
      {"size", rid(other), invalid_resource(other)},
      {"rgba", rid(unknown), invalid_resource(unknown)},
      {"rgba", json::parse(R"({"rid":"1"})"), "invalid args `rid` for command `rgba`: "},
      {"from_bytes", json::parse(R"({"bytes":[137,80,78,71]})"),
       "from_bytes is only supported if the `image-ico` or `image-png` Vantor features are "
       "enabled"},
      {"from_path", json::parse(R"({"path":"icon.png"})"),
       "from_path is only supported if the `image-ico` or `image-png` Vantor features are "
       "enabled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + (" " + json::serialize(c.payload)));
    const auto result = app.invoke(std::string("plugin:image|") + c.command, c.payload);
    EXPECT_FALSE(result.ok);
    ASSERT_TRUE(result.value.is_string()) << result.body;
    EXPECT_TRUE(result.value.get_string().starts_with(c.error)) << result.body;
  }
  // The table held one object before the loop, so a refused `new` that still stored an image would
  // show here as two.
  EXPECT_EQ(table->size(), 1u);
}

// The pixels of `new` are read as bytes straight from the body; an array that does not fit
// fails with the texts the element-by-element reading gave.
TEST(ImageModule, NewReadsPixelsFromTheBodyWithTheUsualTexts) {
  HeadlessApp app;
  struct Case {
    // Kept as text and sent with `invoke_text`, because a parsed value would already have lost a
    // repeated key such as the second "rgba".
    const char* body;
    std::string rgba_or_error;  // the bytes read back, or the error text
  };
  const std::string prefix = "invalid args `rgba` for command `new`: ";
  // Of two "rgba" keys the last one counts, so [9] then [3,4] reads back as [3,4], and [5] then
  // null is refused. The first unfit element decides the text: in [0,"1",300] the string comes
  // before 300, so the error is "not a number" and not "not exact". The number 1.0 is accepted as
  // 1. The pixel count is not compared with the sides here: two bytes for a 1 × 1 image are taken.
  const Case cases[] = {
      {R"({"rgba":[0,1,127,255],"width":1,"height":1})", "[0,1,127,255]"},
      {R"({"rgba":[],"width":0,"height":0})", "[]"},
      {R"({"rgba":[1.0,2],"width":1,"height":1})", "[1,2]"},
      {R"({"rgba":[9],"rgba":[3,4],"width":1,"height":1})", "[3,4]"},
      {R"({"rgba":[0,256],"width":1,"height":1})",
       prefix + "not exact: expected an array of integers from 0 to 255, found an array"},
      {R"({"rgba":[0,-1],"width":1,"height":1})",
       prefix + "not exact: expected an array of integers from 0 to 255, found an array"},
      {R"({"rgba":[0,"1",300],"width":1,"height":1})",
       prefix + "not a number: expected an array of integers from 0 to 255, found an array"},
      {R"({"rgba":[5],"rgba":null,"width":1,"height":1})",
       prefix + "value is not an array: expected an array of integers from 0 to 255, found null"},
      {R"({"rgba":"abc","width":1,"height":1})",
       prefix + "value is not an array: expected an array of integers from 0 to 255, found the "
                "string \"abc\""},
      {R"({"width":1,"height":1})", prefix + "command new missing required key rgba"},
      {R"({"rgba":[1],"width":-1,"height":1})",
       "invalid args `width` for command `new`: not exact: expected an unsigned 32-bit integer, "
       "found the number -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const auto created = app.invoke_text("plugin:image|new", c.body);
    if (!created.ok) {
      // A row that expects bytes also fails here if `new` refuses it, since the error text cannot
      // equal the array text. A row that expects an error but is accepted fails at the comparison
      // below.
      EXPECT_EQ(created.value, json::value(c.rgba_or_error));
      continue;
    }
    const auto rgba = app.invoke("plugin:image|rgba", rid(id_of(created)));
    EXPECT_EQ(json::serialize(rgba.value), c.rgba_or_error);
  }
}

TEST(ResourcesModule, CloseTwiceFailsTheSecondTime) {
  HeadlessApp app;
  const auto id =
      id_of(app.invoke("plugin:image|new", json::parse(R"({"rgba":[],"width":0,"height":0})")));
  const auto first = app.invoke("plugin:resources|close", rid(id));
  EXPECT_TRUE(first.ok);
  EXPECT_EQ(first.body, "null");
  // Closing takes the id out of the table, which is why the second close finds nothing and why the
  // image commands refuse the id with the same text.
  EXPECT_FALSE(main_table(app)->contains(id));

  const auto second = app.invoke("plugin:resources|close", rid(id));
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.value, json::value(invalid_resource(id)));
  EXPECT_EQ(app.invoke("plugin:image|rgba", rid(id)).value, json::value(invalid_resource(id)));
}

TEST(ResourcesModule, AnotherWebviewsIdClosesOnlyFromTheWindowOrApplicationTable) {
  HeadlessApp app;
  auto window_table = app.shell().window_resources("main");
  ResourceTable& app_table = app.shell().app_resources();
  int window_closed = 0;
  int app_closed = 0;
  int foreign_closed = 0;
  const auto in_window = *window_table->add(std::make_shared<Held>(&window_closed));
  const auto in_app = *app_table.add(std::make_shared<Held>(&app_closed));

  // Another web view's table holding the same ids, and one more that no table of "main" holds.
  ResourceId only_foreign = 1;
  // The ids of "main" are not chosen by this test, so a free one is searched for, counting up from
  // 1 until none of the three tables holds it.
  while (only_foreign == in_window || only_foreign == in_app ||
         main_table(app)->contains(only_foreign)) {
    ++only_foreign;
  }
  // The script makes the foreign table reuse the ids already given out for the window and the
  // application. It has three entries for the three adds below, and it is declared first because
  // the table draws from it.
  ScriptedRandom random({in_window, in_app, only_foreign});
  ResourceTable foreign(random);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(foreign.add(std::make_shared<Held>(&foreign_closed)));
  }

  // The id is held, but only by a table that does not belong to "main", so it is refused exactly
  // like an id nobody holds.
  const auto refused = app.invoke("plugin:resources|close", rid(only_foreign));
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value, json::value(invalid_resource(only_foreign)));

  // The web view's own table does not have this id, so the search goes on to the window's table.
  // The foreign table holds the same number and must not be touched.
  EXPECT_TRUE(app.invoke("plugin:resources|close", rid(in_window)).ok);
  EXPECT_EQ(window_closed, 1);
  EXPECT_FALSE(window_table->contains(in_window));

  EXPECT_TRUE(app.invoke("plugin:resources|close", rid(in_app)).ok);
  EXPECT_EQ(app_closed, 1);
  EXPECT_FALSE(app_table.contains(in_app));

  // Each count above could also be right if a close had reached both tables; these two checks rule
  // that out.
  EXPECT_EQ(foreign_closed, 0);
  EXPECT_EQ(foreign.size(), 3u);
}

// A runtime that only has resource tables, each drawing the ids it is told.
class TablesOnlyRuntime final : public commands::AppRuntime {
 public:
  // Each source gets the same single id, so the first object added to each of the three tables
  // ends up under the same number.
  explicit TablesOnlyRuntime(ResourceId id)
      : app_random_({id}), window_random_({id}), webview_random_({id}) {}

  ResourceTable& app_resources() override { return app_; }
  std::shared_ptr<ResourceTable> window_resources(std::string_view label) override {
    return label == "w" ? window_ : nullptr;
  }
  std::shared_ptr<ResourceTable> webview_resources(std::string_view label) override {
    return label == "v" ? webview_ : nullptr;
  }

  // The functions that return a reference have nothing to return here, so they end the test
  // program if the module ever comes to need them.
  const definition::AppDefinition& definition() const override { std::abort(); }
  platform::TaskPool& tasks() override { std::abort(); }
  platform::MainThread& main_thread() override { std::abort(); }
  platform::WindowSystem& window_system() override { std::abort(); }
  platform::NativeWindow* native_window(std::string_view) override { return nullptr; }
  platform::NativeWebView* native_webview(std::string_view) override { return nullptr; }
  std::vector<std::string> window_labels() const override { return {"w"}; }
  std::vector<commands::WebviewEntry> webviews() const override { return {{"w", "v"}}; }
  std::optional<std::string> window_of_webview(std::string_view) const override { return "w"; }
  Expected<void> evaluate_script(std::string_view, std::string) override {
    return fail("no pages here");
  }

 private:
  // The sources must stay declared before the tables: members are built in the order of
  // declaration and destroyed in reverse, and each table is built from its source.
  ScriptedRandom app_random_;
  ScriptedRandom window_random_;
  ScriptedRandom webview_random_;
  ResourceTable app_{app_random_};
  std::shared_ptr<ResourceTable> window_ = std::make_shared<ResourceTable>(window_random_);
  std::shared_ptr<ResourceTable> webview_ = std::make_shared<ResourceTable>(webview_random_);
};

// Calls `close` as web view "v" of window "w"; the answer's body, or its error text.
struct CloseAnswer {
  // Stays false, with an empty body, if no answer arrives.
  bool ok = false;
  std::string body;
};
CloseAnswer close_from_webview(commands::ResourcesModule& module, ResourceId id) {
  // Shared because the sink, and the callback with it, is moved into the responder; both sides
  // then write and read the same answer.
  auto answer = std::make_shared<CloseAnswer>();
  platform::SchemeResponder::Sink sink;
  sink.respond = [answer](platform::SchemeResponse response) {
    // A missing header gives an empty optional, which is not equal to "ok", so it counts as a
    // failure.
    answer->ok = response.headers.find("Halyx-Response") == std::optional<std::string_view>("ok");
    answer->body.assign(response.body.begin(), response.body.end());
  };
  sink.withhold = [] {};
  bridge::Invocation call;
  call.command = "close";
  call.request.body = json::value(json::object{{"rid", id}});
  call.window_label = "w";
  call.webview_label = "v";
  call.responder = bridge::Responder::over_scheme(platform::SchemeResponder(std::move(sink)));
  // True means that the module knows the command, not that the close succeeded; success is read
  // from the response header.
  EXPECT_TRUE(module.handle(call.command, call));
  // The answer is read as soon as `handle` returns, so this helper works only for commands that
  // respond before returning.
  return *answer;
}

TEST(ResourcesModule, CloseTakesTheWebviewThenTheWindowThenTheApplication) {
  // All three tables hold an object under this one id, so only the order of the search decides
  // which of them a close reaches.
  constexpr ResourceId kId = 42;
  TablesOnlyRuntime runtime(kId);
  int webview_closed = 0;
  int window_closed = 0;
  int app_closed = 0;
  ASSERT_EQ(*runtime.webview_resources("v")->add(std::make_shared<Held>(&webview_closed)), kId);
  ASSERT_EQ(*runtime.window_resources("w")->add(std::make_shared<Held>(&window_closed)), kId);
  ASSERT_EQ(*runtime.app_resources().add(std::make_shared<Held>(&app_closed)), kId);
  commands::ResourcesModule module(runtime);

  struct Step {
    bool ok;
    const char* body;
    int webview, window, app;  // close actions run so far
  };
  // The counts add up from step to step. The first close takes the web view's object (1, 0, 0),
  // the second finds that table empty and takes the window's (1, 1, 0), and the third takes the
  // application's (1, 1, 1). The fourth finds nothing, fails, and leaves the counts as they were.
  const Step steps[] = {
      {true, "null", 1, 0, 0},
      {true, "null", 1, 1, 0},
      {true, "null", 1, 1, 1},
      {false, R"("The resource id 42 is invalid.")", 1, 1, 1},
  };
  for (const auto& step : steps) {
    const auto answer = close_from_webview(module, kId);
    EXPECT_EQ(answer.ok, step.ok);
    EXPECT_EQ(answer.body, step.body);
    EXPECT_EQ(webview_closed, step.webview);
    EXPECT_EQ(window_closed, step.window);
    EXPECT_EQ(app_closed, step.app);
  }
  bridge::Invocation other;
  // A command the module does not have is reported by returning false, so an invocation without a
  // responder is enough.
  EXPECT_FALSE(module.handle("destroy", other));
}

TEST(ImageValue, FormsAreTriedInOrder) {
  // The scripted ids let the rows below name 5 for a held image, 6 for an object of another kind
  // and 7 for an id that is not held.
  ScriptedRandom random({5, 6});
  ResourceTable table(random);
  const auto held_image = std::make_shared<ImageResource>(std::vector<std::uint8_t>{9, 8}, 3, 4);
  ASSERT_EQ(*table.add(held_image), 5u);
  ASSERT_EQ(*table.add(std::make_shared<Held>()), 6u);

  const std::string none =
      "value fits none of the accepted image forms: expected a file path, "
      "image bytes, a resource id or an object with `rgba`, `width` and "
      "`height`, found ";
  struct Case {
    const char* value;
    std::string error;                    // empty for success
    std::vector<std::uint8_t> rgba = {};  // of the image on success
    std::uint32_t width = 0, height = 0;
  };
  // The shape of the value picks the form before anything is looked up. 6 and 7 are fit to be ids,
  // so they fail in the table with its text, while 4294967296 is one more than 32 bits can hold
  // and fits no form at all. In the same way [137,80,78,71] is taken as raw bytes, but [1,256] is
  // not, because 256 is no byte. An object needs all three keys with fitting values; further ones
  // such as "scale" are ignored.
  const Case cases[] = {
      {R"("icon.png")", "expected RGBA image data, found a file path"},
      {R"("")", "expected RGBA image data, found a file path"},
      {R"([137,80,78,71])", "expected RGBA image data, found raw bytes"},
      {R"([])", "expected RGBA image data, found raw bytes"},
      {"5", "", {9, 8}, 3, 4},
      {"6", "The resource id 6 is invalid."},
      {"7", "The resource id 7 is invalid."},
      {R"({"rgba":[1,2,3,4],"width":1,"height":1})", "", {1, 2, 3, 4}, 1, 1},
      {R"({"rgba":[1],"width":2,"height":2,"scale":3})", "", {1}, 2, 2},
      {R"({"rgba":[1],"width":2})", none + "an object"},
      {R"({"rgba":[256],"width":1,"height":1})", none + "an object"},
      {R"({"rgba":[1],"width":-1,"height":1})", none + "an object"},
      {R"([1,256])", none + "an array"},
      {"-1", none + "the number -1"},
      {"1.5", none + "the number 1.5E0"},
      {"4294967296", none + "the number 4294967296"},
      {"true", none + "the boolean true"},
      {"null", none + "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const auto image = commands::decode_image_value(json::parse(c.value), table);
    if (!c.error.empty()) {
      // ASSERT stops the test here, because reading `error()` below makes sense only for a failed
      // result.
      ASSERT_FALSE(image);
      EXPECT_EQ(image.error(), c.error);
      continue;
    }
    ASSERT_TRUE(image) << image.error();
    const auto bytes = (*image)->rgba();
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), c.rgba);
    EXPECT_EQ((*image)->width(), c.width);
    EXPECT_EQ((*image)->height(), c.height);
  }
  // An id gives the held image itself; pixels make a new one that no table holds.
  EXPECT_EQ(*commands::decode_image_value(json::value(5), table), held_image);
  EXPECT_EQ(table.size(), 2u);
}

TEST(ImageValue, AsACommandArgument) {
  const bridge::RequestBody body = json::parse(R"({"path":"icon.png","bad":false,"id":5})");
  EXPECT_EQ(bridge::arg<ImageValue>(body, "new", "bad").error(),
            "invalid args `bad` for command `new`: value fits none of the accepted image forms: "
            "expected a file path, image bytes, a resource id or an object with `rgba`, `width` "
            "and `height`, found the boolean false");
  // The shape fits, so the argument reads; making the image is what refuses it.
  auto path = bridge::arg<ImageValue>(body, "new", "path");
  ASSERT_TRUE(path);
  // An empty table is enough, since a path is refused without looking up an id.
  ResourceTable empty;
  EXPECT_EQ(commands::to_image(std::move(*path), empty).error(),
            "expected RGBA image data, found a file path");
  auto id = bridge::optional_arg<ImageValue>(body, "new", "id");
  // Two layers: the outer result tells whether the argument could be read, the inner one whether
  // the key was there.
  ASSERT_TRUE(id && *id);
  // Reading the argument only records the number. No table is involved yet, so id 5 need not be
  // held by anyone.
  EXPECT_EQ(std::get<ResourceId>((*id)->form), 5u);
  // The body has no "icon" key. That is a successful read with nothing in it, so the outer layer
  // may be dereferenced and the inner one is empty.
  EXPECT_FALSE(*bridge::optional_arg<ImageValue>(body, "new", "icon"));
}

TEST(NativePixels, ShortImagesAreRefusedInsteadOfReadPastTheirEnd) {
  // The last rows show its value: one more than the limit is 536870912.
  const auto limit = platform::RgbaImage::kSideLimit;
  struct Case {
    std::size_t bytes;
    std::uint32_t width, height;
    std::string error;  // empty for success
  };
  // The bytes needed are width × height × 4, worked out in more than 32 bits: 65536 × 65536 × 4 is
  // 17179869184, which would wrap to 0 in 32 bits and let 4 bytes pass. The side limit is checked
  // before the length. A picture of limit + 1 by 0 needs no bytes and is still refused, and for
  // 4294967295 on both sides the product would overflow even 64 bits.
  const Case cases[] = {
      {16, 2, 2, ""},
      {20, 2, 2, ""},  // surplus bytes are left out
      {0, 0, 5, ""},
      {15, 2, 2, "image data is too short: 15 bytes for 2 × 2 pixels (16 needed)"},
      {0, 1, 1, "image data is too short: 0 bytes for 1 × 1 pixels (4 needed)"},
      {4, 65536, 65536,
       "image data is too short: 4 bytes for 65536 × 65536 pixels (17179869184 needed)"},
      {0, limit + 1, 0, "image is too large for a native picture: 536870912 × 0 pixels"},
      {0, 4294967295u, 4294967295u,
       "image is too large for a native picture: 4294967295 × 4294967295 pixels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes) + " bytes, " + std::to_string(c.width) + " x " +
                 std::to_string(c.height));
    auto image =
        std::make_shared<ImageResource>(std::vector<std::uint8_t>(c.bytes, 7), c.width, c.height);
    const auto native = commands::checked_pixels(image);
    if (!c.error.empty()) {
      ASSERT_FALSE(native);
      EXPECT_EQ(native.error(), c.error);
      continue;
    }
    ASSERT_TRUE(native) << native.error();
    // Exactly the needed bytes are exposed, so the row with 20 bytes for 2 × 2 gives 16. The width
    // is widened first so that the product is not worked out in 32 bits.
    EXPECT_EQ(native->bytes().size(), std::size_t{c.width} * c.height * 4);
    // The same address means that the pixels are a view into the image and not a copy, which is
    // why they have to share ownership of it.
    EXPECT_EQ(native->bytes().data(), image->rgba().data());
    EXPECT_EQ(native->stride(), std::size_t{c.width} * 4);
    // One zero side is enough to make the picture empty: 0 × 5 needs no bytes and succeeds.
    EXPECT_EQ(native->empty(), c.width == 0 || c.height == 0);
    EXPECT_EQ(image.use_count(), 2);  // the pixels keep the image alive
  }
}

TEST(NativePixels, AShortImageFromThePageIsRefused) {
  HeadlessApp app;
  // `new` accepts three bytes for a 4 × 4 image and stores them as given; the mismatch comes out
  // only when the pixels are handed over.
  const auto id = id_of(
      app.invoke("plugin:image|new", json::parse(R"({"rgba":[1,2,3],"width":4,"height":4})")));
  auto image = main_table(app)->get<ImageResource>(id);
  ASSERT_TRUE(image);
  // 4 × 4 pixels of 4 bytes each make the 64 in the message.
  EXPECT_EQ(commands::checked_pixels(*image).error(),
            "image data is too short: 3 bytes for 4 × 4 pixels (64 needed)");
}

}  // namespace
}  // namespace quarnel::testing
