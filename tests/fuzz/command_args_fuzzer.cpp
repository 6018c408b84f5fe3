// Command argument decoding: the built-in argument types, the channel reference, the image
// value (then the image it stands for and its pixels) and the menu descriptions (then the menu
// objects built from them against a table that holds an image and menu objects of every kind).
//
// Input layout: a selector byte (which type; high bit: the JSON is the whole body rather than
// the argument "value"), a kind byte for menu options, then JSON text (the rest). Text that is
// not JSON is sent as a bytes payload.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <boost/json/parse.hpp>

#include "bridge/channels.h"
#include "bridge/command_args.h"
#include "commands/image_resource.h"
#include "commands/menu/menu_builder.h"
#include "commands/menu/menu_channels.h"
#include "commands/menu/menu_specs.h"
#include "commands/resource_table.h"
#include "platform/secure_random.h"

namespace {

namespace json = boost::json;
using namespace quarnel;
using commands::menu::MenuKind;

constexpr std::string_view kCommand = "fuzz";
constexpr std::string_view kKey = "value";

// Ids 1, 2, 3, ... so that inputs can name the table's objects.
class CountingRandom final : public platform::RandomSource {
 public:
  Expected<void> fill(std::span<std::uint8_t> out) override {
    std::memset(out.data(), 0, out.size());
    std::memcpy(out.data(), &next_, std::min(out.size(), sizeof(next_)));
    ++next_;
    return {};
  }

 private:
  std::uint32_t next_ = 1;
};

// The caller's table: 1 a 2 × 2 image, 2 a menu holding 3 a submenu, then 4 to 7 a menu item,
// a check item, an icon item and a predefined item.
struct CallerTable {
  CountingRandom random;
  commands::ResourceTable table{random};
  commands::menu::MenuChannelMap channels;

  CallerTable() {
    (void)table.add(
        std::make_shared<commands::ImageResource>(std::vector<std::uint8_t>(16, 0x7f), 2, 2));
    auto menu = std::make_shared<commands::menu::MenuObject>(MenuKind::menu, "m");
    auto submenu = std::make_shared<commands::menu::MenuObject>(MenuKind::submenu, "s");
    menu->children.push_back(submenu);
    (void)table.add(menu);
    (void)table.add(submenu);
    for (MenuKind kind : {MenuKind::menu_item, MenuKind::check, MenuKind::icon}) {
      (void)table.add(std::make_shared<commands::menu::MenuObject>(kind, std::nullopt));
    }
    (void)table.add(
        commands::menu::make_predefined({commands::menu::PredefinedKind::copy}, "Fuzz"));
  }
};

template <class T>
Expected<T> decode(const bridge::RequestBody& body) {
  return bridge::arg<T>(body, kCommand, kKey);
}

template <class T>
void decode_only(const bridge::RequestBody& body, std::uint8_t) {
  (void)decode<T>(body);
  (void)bridge::optional_arg<T>(body, kCommand, kKey);
}

void image(const bridge::RequestBody& body, std::uint8_t) {
  auto value = decode<commands::ImageValue>(body);
  if (!value) {
    return;
  }
  CallerTable caller;
  auto made = commands::to_image(std::move(*value), caller.table);
  if (made) {
    (void)commands::checked_pixels(*made);
  }
}

void menu_specs(const bridge::RequestBody& body, std::uint8_t) {
  auto specs = decode<commands::menu::MenuItemSpecs>(body);
  if (!specs) {
    return;
  }
  CallerTable caller;
  commands::menu::MenuBuilder builder(caller.table, "Fuzz", caller.channels);
  for (auto& spec : *specs) {
    (void)builder.from_spec(std::move(spec));
  }
  (void)builder.take_handlers();
}

void menu_options(const bridge::RequestBody& body, std::uint8_t kind_byte) {
  auto options = decode<commands::menu::MenuOptions>(body);
  if (!options) {
    return;
  }
  constexpr MenuKind kKinds[] = {MenuKind::menu,    MenuKind::menu_item, MenuKind::predefined,
                                 MenuKind::submenu, MenuKind::check,     MenuKind::icon};
  CallerTable caller;
  commands::menu::MenuBuilder builder(caller.table, "Fuzz", caller.channels);
  (void)builder.from_options(kKinds[kind_byte % std::size(kKinds)], std::move(*options));
}

// Indexed by the selector byte; make_corpus.py names the same indices.
using Decoder = void (*)(const bridge::RequestBody&, std::uint8_t kind_byte);
constexpr Decoder kDecoders[] = {
    &decode_only<std::string>,
    &decode_only<bool>,
    &decode_only<std::uint32_t>,
    &decode_only<std::int32_t>,
    &decode_only<std::uint64_t>,
    &decode_only<std::int64_t>,
    &decode_only<double>,
    &decode_only<std::vector<std::string>>,
    &decode_only<std::vector<std::uint8_t>>,
    &decode_only<bridge::ChannelRef>,
    &image,
    &decode_only<MenuKind>,
    &decode_only<commands::menu::MenuItemRef>,
    &decode_only<commands::menu::IconValue>,
    &decode_only<commands::menu::AboutPanelInfo>,
    &decode_only<commands::menu::PredefinedItemValue>,
    &menu_specs,
    &menu_options,
    &decode_only<commands::menu::PopupPosition>,
    &decode_only<commands::menu::MenuItemSpec>,
};

bridge::RequestBody body_of(std::vector<std::uint8_t> bytes, bool whole_body) {
  json::parse_options options;
  options.max_depth = bridge::kMaxPageJsonDepth;
  boost::system::error_code ec;
  json::value parsed = json::parse(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), ec, {}, options);
  if (ec) {
    return bytes;
  }
  if (whole_body) {
    return parsed;
  }
  return json::object{{kKey, std::move(parsed)}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto selector = input.ConsumeIntegral<std::uint8_t>();
  const auto kind_byte = input.ConsumeIntegral<std::uint8_t>();
  const bridge::RequestBody body =
      body_of(input.ConsumeRemainingBytes<std::uint8_t>(), (selector & 0x80) != 0);

  kDecoders[(selector & 0x7f) % std::size(kDecoders)](body, kind_byte);
  return 0;
}
