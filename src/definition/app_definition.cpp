/*
 * Assembles the application's compiled-in description: its window, addresses, package facts,
 * access policy and default icon. Each step that can fail returns its error at once, so a caller
 * gets either a complete definition or just the error. The front-end address is stored as one
 * alternative of a variant, which front_end_address() reads back.
 */
#include "definition/app_definition.h"

#include <charconv>

#include "definition/capability.h"
#include "definition/default_window_icon.h"

namespace quarnel::definition {
namespace {

constexpr std::string_view kDevelopmentAddress = "http://localhost:3000/";

Expected<url::Url> parse_web_address(std::string_view text, std::string_view what) {
  auto parsed = url::Url::parse(text);
  // Text that parses but has another scheme, such as "file", fails with the same message as text
  // that does not parse.
  if (!parsed || (parsed->scheme() != "http" && parsed->scheme() != "https")) {
    return fail(std::string(what) + " is not a web address: " + std::string(text));
  }
  return std::move(*parsed);
}

bool parse_number(std::string_view text, std::uint64_t& out) {
  // "0" passes but "01" does not, so each number has a single spelling.
  if (text.empty() || (text.size() > 1 && text.front() == '0')) {
    return false;
  }
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // A value too large for 64 bits sets the error, and "1a" stops before the end of the text; both
  // fail.
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

Expected<SemanticVersion> SemanticVersion::parse(std::string_view text) {
  SemanticVersion version;
  std::uint64_t* parts[] = {&version.major, &version.minor, &version.patch};
  std::string_view rest = text;
  for (int i = 0; i < 3; ++i) {
    const std::size_t dot = i < 2 ? rest.find('.') : rest.size();
    if (dot == std::string_view::npos || !parse_number(rest.substr(0, dot), *parts[i])) {
      return fail("invalid version: " + std::string(text));
    }
    rest = i < 2 ? rest.substr(dot + 1) : std::string_view();
  }
  return version;
}

std::string SemanticVersion::text() const {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

const url::Url* AppDefinition::front_end_address() const {
  const auto& front_end = configuration.build.production_front_end;
  // Null also when the front end is a directory or a file list. The pointer leads into this object
  // and must not be used after the definition is moved or destroyed.
  return front_end ? std::get_if<url::Url>(&*front_end) : nullptr;
}

Expected<AppDefinition> build_app_definition(AssetSet assets, std::string_view front_end) {
  AppDefinition definition;
  AppConfiguration& config = definition.configuration;

  config.app.windows.push_back(main_window_settings());

  auto development = parse_web_address(kDevelopmentAddress, "the development address");
  if (!development) {
    return fail(std::move(development).error());
  }
  auto production = parse_web_address(front_end, "the front-end address");
  if (!production) {
    return fail(std::move(production).error());
  }
  config.build.development_address = std::move(*development);
  config.build.production_front_end = FrontEnd(std::move(*production));

  config.packaging.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                            "icons/icon.icns", "icons/icon.ico"};
  config.product_name = "Quarnel";
  config.version = "0.1.0";
  config.identifier = "com.ostrel.quarnel";

  // The same literal as the configuration's version text above; the two have to be changed
  // together.
  auto version = SemanticVersion::parse("0.1.0");
  if (!version) {
    return fail(std::move(version).error());
  }
  definition.package = PackageFacts{"Quarnel", *version, "you", "A Halyx App", "app"};

  auto policy = resolve_program_grant();
  if (!policy) {
    return fail(std::move(policy).error());
  }
  // AccessPolicy can be neither copied nor moved. Holding it by pointer keeps the definition
  // movable and leaves the policy, and grant pointers into it, in place when that happens.
  definition.access_policy =
      std::make_unique<AccessPolicy>(std::move(policy->catalogue), std::move(policy->tables));

  definition.assets = std::move(assets);
  // The icon's bytes are static, so the image needs no owner for them.
  auto icon = platform::RgbaImage::share(nullptr, default_window_icon_rgba(),
                                         kDefaultWindowIconWidth, kDefaultWindowIconHeight);
  if (!icon) {
    return fail(std::move(icon).error());
  }
  definition.default_window_icon = std::move(*icon);
  definition.pattern = BridgePattern::brownfield;
  return definition;
}

}  // namespace quarnel::definition
