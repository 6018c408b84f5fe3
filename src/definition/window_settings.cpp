/*
 * Turns a JSON window record into WindowSettings, or into an error text that names the key at
 * fault. JSON text first passes through a parser handler that refuses repeated keys; a record that
 * is already an object skips that step. The members are then taken in order: find_key looks the
 * name up in the kKeys table, and the row found holds a function that checks the value and stores
 * it in one field. Settings start from their defaults, so a record needs to name only what
 * differs, and the first error ends the work.
 */
#include "definition/window_settings.h"

#include "base/json/fields.h"
#include "base/text/ascii.h"

#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <boost/json/value_stack.hpp>

namespace quarnel::definition {

namespace json = boost::json;

namespace {

// Serialising the text as a JSON string escapes quotes and control characters, so a strange key
// cannot blur where the quoted part of a message ends.
std::string json_quoted(std::string_view text) {
  return json::serialize(json::string_view(text));
}

// ---------------------------------------------------------------------------------------------
// JSON text to value, refusing an object that names one member twice. The stock parser keeps
// the last of two equal keys without a word, which would let a record silently override
// itself.

class DuplicateRejectingHandler {
 public:
  // basic_parser requires these four limits of its handler. They are set to what the value types
  // themselves can hold, so no tighter limit is added here.
  static constexpr std::size_t max_object_size = json::object::max_size();
  static constexpr std::size_t max_array_size = json::array::max_size();
  static constexpr std::size_t max_key_size = json::string::max_size();
  static constexpr std::size_t max_string_size = json::string::max_size();

  // The value stack has to be reset before a new top-level value is built on it.
  DuplicateRejectingHandler() { stack_.reset(); }

  // May be called only after a complete value has been parsed, as the stack must then hold exactly
  // that one value.
  json::value release() { return stack_.release(); }
  // The repeated key, with the key of each enclosing object, outermost first.
  const std::optional<std::vector<std::string>>& duplicate() const { return duplicate_; }

  // A handler function that returns true lets parsing go on; one that returns false must have set
  // the error code.
  bool on_document_begin(json::error_code&) { return true; }
  bool on_document_end(json::error_code&) { return true; }
  bool on_object_begin(json::error_code&) {
    // When the object is the value of a member, the key read just before becomes its name. An
    // object that opens the text has no key before it and gets an empty name, which on_key leaves
    // out of the path.
    open_.push_back({std::exchange(last_key_, {}), {}});
    return true;
  }
  bool on_object_end(std::size_t n, json::error_code&) {
    open_.pop_back();
    // The n members already lie on the stack as keys and values; this folds them into one object,
    // which then counts as a single value for whatever encloses it.
    stack_.push_object(n);
    return true;
  }
  bool on_array_begin(json::error_code&) { return true; }
  bool on_array_end(std::size_t n, json::error_code&) {
    stack_.push_array(n);
    return true;
  }
  // A long or escaped key may arrive in pieces. The pieces are gathered twice: in key_ for the
  // comparison, and on the value stack, which joins them itself when push_key comes.
  bool on_key_part(json::string_view s, std::size_t, json::error_code&) {
    key_.append(s.data(), s.size());
    stack_.push_chars(s);
    return true;
  }
  // Here s is only the last piece of the key, so the comparison uses key_, which now holds all of
  // it. Only keys of the innermost open object are compared, so the same name may appear again at
  // another depth. The text is already unescaped, so a key written with an escape equals its plain
  // spelling.
  bool on_key(json::string_view s, std::size_t, json::error_code& ec) {
    key_.append(s.data(), s.size());
    std::vector<std::string>& seen = open_.back().keys;
    for (const std::string& earlier : seen) {
      if (earlier == key_) {
        // For {"windowEffects": {"state": 1, "state": 2}} the outer object has no name and is
        // skipped, the inner one gives "windowEffects", and the repeated key comes last:
        // "windowEffects", "state".
        std::vector<std::string> path;
        for (const OpenObject& object : open_) {
          if (!object.name.empty())
            path.push_back(object.name);
        }
        path.push_back(key_);
        duplicate_ = std::move(path);
        // The code only serves to stop the parser. The caller looks at duplicate() first and
        // reports that instead of this general error.
        ec = boost::system::errc::make_error_code(boost::system::errc::invalid_argument);
        return false;
      }
    }
    seen.push_back(key_);
    last_key_ = std::move(key_);
    // A moved-from string has an unspecified value, so it is cleared before the next key is
    // appended to it.
    key_.clear();
    stack_.push_key(s);
    return true;
  }
  bool on_string_part(json::string_view s, std::size_t, json::error_code&) {
    stack_.push_chars(s);
    return true;
  }
  bool on_string(json::string_view s, std::size_t, json::error_code&) {
    stack_.push_string(s);
    return true;
  }
  // Pieces of a number can be ignored, because the finished value arrives in one of the three
  // calls below.
  bool on_number_part(json::string_view, json::error_code&) { return true; }
  bool on_int64(std::int64_t i, json::string_view, json::error_code&) {
    stack_.push_int64(i);
    return true;
  }
  // The parser uses this call for integers too large for int64; smaller ones go to on_int64.
  // whole_number therefore has to look at both kinds.
  bool on_uint64(std::uint64_t u, json::string_view, json::error_code&) {
    stack_.push_uint64(u);
    return true;
  }
  bool on_double(double d, json::string_view, json::error_code&) {
    stack_.push_double(d);
    return true;
  }
  bool on_bool(bool b, json::error_code&) {
    stack_.push_bool(b);
    return true;
  }
  bool on_null(json::error_code&) {
    stack_.push_null();
    return true;
  }
  // The parser needs these two functions to compile, although the default options used below do
  // not accept comments.
  bool on_comment_part(json::string_view, json::error_code&) { return true; }
  bool on_comment(json::string_view, json::error_code&) { return true; }

 private:
  struct OpenObject {
    std::string name;  // key under which the object sits; empty at the top
    std::vector<std::string> keys;
  };
  json::value_stack stack_;
  std::vector<OpenObject> open_;
  std::string key_;       // the key being read, when it arrives in parts
  std::string last_key_;  // names the next object opened
  std::optional<std::vector<std::string>> duplicate_;
};

Expected<json::value> parse_json_rejecting_duplicate_keys(std::string_view text) {
  json::basic_parser<DuplicateRejectingHandler> parser{json::parse_options{}};
  json::error_code ec;
  // The false argument says that no more text will follow, so input that breaks off inside a value
  // is an error rather than a pause. The result is the number of bytes consumed.
  const std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
  // Has to come before the check of ec, which is set for a repeated key as well and would give a
  // less helpful message.
  if (const auto& duplicate = parser.handler().duplicate()) {
    std::string message =
        "window record: key " + json_quoted(duplicate->back()) + " is given twice";
    // The last path element is the repeated key and the one before it is the object around it. A
    // path of one element means the key was repeated at the top, where there is no name to add.
    if (duplicate->size() > 1) {
      message += " in " + json_quoted((*duplicate)[duplicate->size() - 2]);
    }
    return fail(std::move(message));
  }
  if (ec) {
    return fail("window record is not valid JSON: " + ec.message() + " (at byte " +
                std::to_string(used) + ")");
  }
  // write_some stops after one complete value and does not treat what follows as an error, so text
  // such as "{} {}" is caught here.
  if (used != text.size()) {
    return fail("window record is not valid JSON: unexpected text after the value (at byte " +
                std::to_string(used) + ")");
  }
  return parser.handler().release();
}

// ---------------------------------------------------------------------------------------------
// Value readers. Each checks one JSON value against one field type; a failure is the text
// "expects <what>, found <what>" (typed_json::record_mismatch_text), which the caller prefixes
// with the key.

Unexpected<std::string> mismatch(std::string_view expected, const json::value& found) {
  return fail(typed_json::record_mismatch_text(expected, found));
}

Expected<std::string> read_text(const json::value& value) {
  if (!value.is_string())
    return mismatch("text", value);
  return std::string(value.get_string());
}

Expected<bool> read_flag(const json::value& value) {
  if (!value.is_bool())
    return mismatch("true or false", value);
  return value.get_bool();
}

// Integers are accepted as well as fractions, so 800 and 800.0 read the same.
Expected<double> read_number(const json::value& value) {
  if (!value.is_number())
    return mismatch("a number", value);
  return value.to_number<double>();
}

// A JSON integer in [0, max]; numbers written with a fraction or exponent are refused.
std::optional<std::uint64_t> whole_number(const json::value& value, std::uint64_t max) {
  // With max 255, the value 200 passes, while -1 and 256 fall through to nullopt. 1.0 is stored as
  // a double, so both pointers are null and it is refused too. The sign is tested before the cast,
  // which would turn a negative value into a huge one.
  if (const std::int64_t* i = value.if_int64()) {
    if (*i >= 0 && static_cast<std::uint64_t>(*i) <= max)
      return static_cast<std::uint64_t>(*i);
  } else if (const std::uint64_t* u = value.if_uint64()) {
    // Parsed text brings only very large integers here, but an object built in code may hold a
    // small number as uint64.
    if (*u <= max)
      return *u;
  }
  return std::nullopt;
}

Expected<std::uint8_t> read_byte(const json::value& value) {
  std::optional<std::uint64_t> n = whole_number(value, 255);
  if (!n)
    return mismatch("a whole number from 0 to 255", value);
  // The range check above makes this narrowing lossless.
  return static_cast<std::uint8_t>(*n);
}

Expected<std::uint32_t> read_u32(const json::value& value) {
  std::optional<std::uint64_t> n = whole_number(value, std::numeric_limits<std::uint32_t>::max());
  if (!n)
    return mismatch("a whole number from 0 to 4294967295", value);
  return static_cast<std::uint32_t>(*n);
}

std::optional<url::Url> absolute_address(const json::string& text) {
  return url::Url::parse(std::string_view(text.data(), text.size()));
}

// Text that does not parse as an absolute address is taken as a relative path, so only a value
// that is not text is refused. A mistyped address therefore ends up as a path instead of an error.
Expected<WindowUrl> read_window_url(const json::value& value) {
  if (!value.is_string())
    return mismatch("text (a web address or a relative path)", value);
  const json::string& text = value.get_string();
  if (std::optional<url::Url> address = absolute_address(text)) {
    if (address->scheme() == "http" || address->scheme() == "https") {
      return WindowUrl{WebAddress{std::move(*address)}};
    }
    return WindowUrl{CustomSchemeAddress{std::move(*address)}};
  }
  return WindowUrl{RelativePath{std::string(text)}};
}

// Has no relative form to fall back on, so text that does not parse is an error here.
Expected<url::Url> read_absolute_address(const json::value& value) {
  if (!value.is_string())
    return mismatch("an absolute address as text", value);
  std::optional<url::Url> address = absolute_address(value.get_string());
  if (!address)
    return mismatch("an absolute address", value);
  return std::move(*address);
}

Expected<std::filesystem::path> read_path(const json::value& value) {
  if (!value.is_string())
    return mismatch("a path as text", value);
  return std::filesystem::path(std::string(value.get_string()));
}

// An object holding exactly the members `names`, each read by `read`.
template <class T, std::size_t N>
Expected<std::array<T, N>> read_members(const json::value& value, std::string_view expected,
                                        const std::array<std::string_view, N>& names,
                                        Expected<T> (*read)(const json::value&)) {
  const json::object* object = value.if_object();
  if (object == nullptr)
    return mismatch(expected, value);
  // Unknown members are looked for before missing ones. For {"width": 1, "heigth": 2} the message
  // thus points at "heigth" instead of saying that "height" is absent.
  for (const json::key_value_pair& member : *object) {
    bool known = false;
    for (std::string_view name : names)
      known = known || member.key() == name;
    if (!known) {
      return fail("expects " + std::string(expected) + ", found the unknown member \"" +
                  std::string(member.key()) + "\"");
    }
  }
  std::array<T, N> out{};
  // Results follow the order of names, not the order in the record, so callers can rely on fixed
  // positions.
  for (std::size_t i = 0; i < N; ++i) {
    auto item = typed_json::required_field(*object, names[i], read);
    // A missing member has to be handled first: cause is read below only for a member that is
    // present but has a bad value.
    if (!item && item.error().missing()) {
      return fail("expects " + std::string(expected) + ", found no member \"" +
                  std::string(names[i]) + "\"");
    }
    if (!item)
      return fail("member \"" + std::string(names[i]) + "\" " + *item.error().cause);
    out[i] = std::move(*item);
  }
  return out;
}

Expected<PreventOverflow> read_prevent_overflow(const json::value& value) {
  if (value.is_bool())
    return PreventOverflow{value.get_bool()};
  // Checked here although read_members would also refuse it, so that the message lists all three
  // accepted forms and not just the margin.
  if (!value.is_object()) {
    return mismatch("true, false or a margin {\"width\": w, \"height\": h}", value);
  }
  auto sizes = read_members<std::uint32_t, 2>(value, "a margin {\"width\": w, \"height\": h}",
                                              {"width", "height"}, read_u32);
  if (!sizes)
    return fail(std::move(sizes).error());
  // Position 0 is the width and position 1 the height, as in the list of names passed above.
  return PreventOverflow{OverflowMargin{(*sizes)[0], (*sizes)[1]}};
}

Expected<LogicalPosition> read_position(const json::value& value) {
  auto xy =
      read_members<double, 2>(value, "a position {\"x\": x, \"y\": y}", {"x", "y"}, read_number);
  if (!xy)
    return fail(std::move(xy).error());
  return LogicalPosition{(*xy)[0], (*xy)[1]};
}

template <class E>
struct EnumName {
  std::string_view text;
  E value;
};

// The table serves both the lookup and the message: for kThemes the expected text is: one of
// "light", "dark". It is put together up front because two failure paths use it.
template <class E, std::size_t N>
Expected<E> read_enum(const json::value& value, const EnumName<E> (&names)[N]) {
  std::string expected = "one of";
  for (std::size_t i = 0; i < N; ++i) {
    expected += (i == 0 ? " \"" : ", \"") + std::string(names[i].text) + "\"";
  }
  const json::string* text = value.if_string();
  if (text == nullptr)
    return mismatch(expected, value);
  for (const EnumName<E>& name : names) {
    // The comparison is exact, including case, so a title bar style has to be written "Overlay"
    // and not "overlay".
    if (*text == name.text)
      return name.value;
  }
  return mismatch(expected, value);
}

constexpr EnumName<Theme> kThemes[] = {{"light", Theme::light}, {"dark", Theme::dark}};
constexpr EnumName<TitleBarStyle> kTitleBarStyles[] = {{"Visible", TitleBarStyle::visible},
                                                       {"Transparent", TitleBarStyle::transparent},
                                                       {"Overlay", TitleBarStyle::overlay}};
constexpr EnumName<BackgroundThrottling> kThrottlings[] = {
    {"disabled", BackgroundThrottling::disabled},
    {"suspend", BackgroundThrottling::suspend},
    {"throttle", BackgroundThrottling::throttle}};
constexpr EnumName<ScrollBarStyle> kScrollBarStyles[] = {
    {"default", ScrollBarStyle::default_}, {"fluentOverlay", ScrollBarStyle::fluent_overlay}};

Expected<Theme> read_theme(const json::value& v) {
  return read_enum(v, kThemes);
}
Expected<TitleBarStyle> read_title_bar_style(const json::value& v) {
  return read_enum(v, kTitleBarStyles);
}
Expected<BackgroundThrottling> read_throttling(const json::value& v) {
  return read_enum(v, kThrottlings);
}
Expected<ScrollBarStyle> read_scroll_bar_style(const json::value& v) {
  return read_enum(v, kScrollBarStyles);
}

// Only the outer kind is checked. The members are copied into the settings as they are, whatever
// they contain.
Expected<boost::json::object> read_effects(const json::value& value) {
  if (!value.is_object())
    return mismatch("an object of effect settings", value);
  return value.get_object();
}

constexpr std::string_view kColourForms =
    "a colour ([r, g, b], [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\")";

// The value must already be known to be a string, which read_colour ensures, since get_string does
// not check the kind.
Expected<Rgba> read_hex_colour(const json::value& value) {
  const json::string& text = value.get_string();
  // Seven or nine characters leave an even number after the "#", so the loop can read text[i + 1]
  // without passing the end. Testing the size first also makes text[0] valid for empty text.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    return mismatch(kColourForms, value);
  }
  // Alpha starts at 255 and keeps that value when only three channels are given.
  std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
  for (std::size_t i = 1; i < text.size(); i += 2) {
    const int high = quarnel::text::hex_digit_value(text[i]);
    const int low = quarnel::text::hex_digit_value(text[i + 1]);
    if (high < 0 || low < 0)
      return mismatch(kColourForms, value);
    // i runs over 1, 3, 5 and 7, and i / 2 gives channels 0 to 3. In "#0a84ff" the pairs become
    // 10, 8 * 16 + 4 = 132 and 255.
    channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

Expected<Rgba> read_colour(const json::value& value) {
  if (value.is_string())
    return read_hex_colour(value);
  const json::array* items = value.if_array();
  // The size limit also keeps the index into the four channels within bounds.
  if (items == nullptr || (items->size() != 3 && items->size() != 4)) {
    return mismatch(kColourForms, value);
  }
  std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
  for (std::size_t i = 0; i < items->size(); ++i) {
    Expected<std::uint8_t> channel = read_byte((*items)[i]);
    if (!channel)
      return fail("item " + std::to_string(i) + " " + channel.error());
    channels[i] = *channel;
  }
  return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

Expected<std::array<std::uint8_t, 16>> read_store_identifier(const json::value& value) {
  const json::array* items = value.if_array();
  // The length must be exactly 16; a shorter array is not padded and a longer one is not cut.
  if (items == nullptr || items->size() != 16) {
    return mismatch("an array of 16 whole numbers from 0 to 255", value);
  }
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    Expected<std::uint8_t> byte = read_byte((*items)[i]);
    if (!byte)
      return fail("item " + std::to_string(i) + " " + byte.error());
    bytes[i] = *byte;
  }
  return bytes;
}

// null stands for an absent optional value.
template <class T, Expected<T> (*Read)(const json::value&)>
Expected<std::optional<T>> read_optional(const json::value& value) {
  // The reader is a template argument, not a parameter, so that each instance takes just the value
  // and can itself be passed as the reader of assign.
  return typed_json::decode_optional(value, Read);
}

// ---------------------------------------------------------------------------------------------
// The record's keys.

using Assign = Expected<void> (*)(const json::value&, WindowSettings&);

// Field and reader are both fixed at compile time. Instances for fields of different types thus
// share the signature Assign and can stand in one table as plain function pointers.
template <auto Member, auto Read>
Expected<void> assign(const json::value& value, WindowSettings& settings) {
  auto read = Read(value);
  if (!read)
    return fail(std::move(read).error());
  // Reached only after a successful read, so a bad value leaves the field as it was.
  settings.*Member = std::move(*read);
  return {};
}

template <auto Member, auto Read>
Expected<void> assign_optional(const json::value& value, WindowSettings& settings) {
  using T = typename std::remove_reference_t<decltype(settings.*Member)>::value_type;
  // T is the type inside the optional field: for &S::x it is double, so read_number is wrapped to
  // return an optional double.
  return assign<Member, read_optional<T, Read>>(value, settings);
}

// Besides the camel-case key, the spellings the text form accepts.
enum class Spellings {
  hyphenated,                 // "alwaysOnTop" also as "always-on-top"
  hyphenated_or_underscored,  // ... and as "always_on_top"
  camel_case_only,            // no other spelling
};

struct Key {
  // The camel-case spelling. The other accepted spellings are derived from it when a key is
  // compared, so they are not stored.
  std::string_view name;
  Assign assign;
  Spellings spellings = Spellings::hyphenated;
};

using S = WindowSettings;

// Rows with assign refuse null, because their readers insist on their own type; rows with
// assign_optional take null as no value. A row's position identifies its key in find_key and
// spelling_used, and the first matching row wins, so no two rows may accept the same spelling.
constexpr Key kKeys[] = {
    {"label", assign<&S::label, read_text>},
    {"create", assign<&S::create, read_flag>},
    {"url", assign<&S::url, read_window_url>},
    {"userAgent", assign_optional<&S::user_agent, read_text>},
    {"dragDropEnabled", assign<&S::drag_drop_enabled, read_flag>},
    {"center", assign<&S::center, read_flag>},
    {"x", assign_optional<&S::x, read_number>},
    {"y", assign_optional<&S::y, read_number>},
    {"width", assign<&S::width, read_number>},
    {"height", assign<&S::height, read_number>},
    {"minWidth", assign_optional<&S::min_width, read_number>},
    {"minHeight", assign_optional<&S::min_height, read_number>},
    {"maxWidth", assign_optional<&S::max_width, read_number>},
    {"maxHeight", assign_optional<&S::max_height, read_number>},
    {"preventOverflow", assign_optional<&S::prevent_overflow, read_prevent_overflow>},
    {"resizable", assign<&S::resizable, read_flag>},
    {"maximizable", assign<&S::maximizable, read_flag>},
    {"minimizable", assign<&S::minimizable, read_flag>},
    {"closable", assign<&S::closable, read_flag>},
    {"title", assign<&S::title, read_text>},
    {"fullscreen", assign<&S::fullscreen, read_flag>},
    {"focus", assign<&S::focus, read_flag>},
    {"focusable", assign<&S::focusable, read_flag>},
    {"transparent", assign<&S::transparent, read_flag>},
    {"maximized", assign<&S::maximized, read_flag>},
    {"visible", assign<&S::visible, read_flag>},
    {"decorations", assign<&S::decorations, read_flag>},
    {"alwaysOnBottom", assign<&S::always_on_bottom, read_flag>},
    {"alwaysOnTop", assign<&S::always_on_top, read_flag>},
    {"visibleOnAllWorkspaces", assign<&S::visible_on_all_workspaces, read_flag>},
    {"contentProtected", assign<&S::content_protected, read_flag>},
    {"skipTaskbar", assign<&S::skip_taskbar, read_flag>},
    {"windowClassname", assign_optional<&S::window_classname, read_text>,
     Spellings::camel_case_only},
    {"theme", assign_optional<&S::theme, read_theme>},
    {"titleBarStyle", assign<&S::title_bar_style, read_title_bar_style>},
    {"trafficLightPosition", assign_optional<&S::traffic_light_position, read_position>},
    {"hiddenTitle", assign<&S::hidden_title, read_flag>},
    {"acceptFirstMouse", assign<&S::accept_first_mouse, read_flag>},
    {"tabbingIdentifier", assign_optional<&S::tabbing_identifier, read_text>},
    {"additionalBrowserArgs", assign_optional<&S::additional_browser_args, read_text>},
    {"shadow", assign<&S::shadow, read_flag>},
    {"windowEffects", assign_optional<&S::window_effects, read_effects>},
    {"incognito", assign<&S::incognito, read_flag>},
    {"parent", assign_optional<&S::parent, read_text>},
    {"proxyUrl", assign_optional<&S::proxy_url, read_absolute_address>},
    {"zoomHotkeysEnabled", assign<&S::zoom_hotkeys_enabled, read_flag>},
    {"browserExtensionsEnabled", assign<&S::browser_extensions_enabled, read_flag>},
    {"useHttpsScheme", assign<&S::use_https_scheme, read_flag>},
    {"devtools", assign_optional<&S::devtools, read_flag>},
    {"backgroundColor", assign_optional<&S::background_color, read_colour>},
    {"backgroundThrottling", assign_optional<&S::background_throttling, read_throttling>},
    {"javascriptDisabled", assign<&S::javascript_disabled, read_flag>},
    {"allowLinkPreview", assign<&S::allow_link_preview, read_flag>},
    {"disableInputAccessoryView", assign<&S::disable_input_accessory_view, read_flag>,
     Spellings::hyphenated_or_underscored},
    {"dataDirectory", assign_optional<&S::data_directory, read_path>},
    {"dataStoreIdentifier", assign_optional<&S::data_store_identifier, read_store_identifier>},
    {"scrollBarStyle", assign<&S::scroll_bar_style, read_scroll_bar_style>},
    {"activityName", assign_optional<&S::activity_name, read_text>},
    {"createdByActivityName", assign_optional<&S::created_by_activity_name, read_text>},
    {"requestedBySceneIdentifier", assign_optional<&S::requested_by_scene_identifier, read_text>},
    {"generalAutofillEnabled", assign<&S::general_autofill_enabled, read_flag>},
};
// Also sets the size of spelling_used, which has one slot per row.
constexpr std::size_t kKeyCount = std::size(kKeys);

// Whether `given` is `camel` in lower case with `separator` before each word but the first.
bool is_separated_form(std::string_view given, std::string_view camel, char separator) {
  std::size_t at = 0;
  for (char c : camel) {
    // A capital stands for a separator followed by its lower-case letter. For "minWidth" against
    // "min-width", "min" matches directly, "W" first needs the "-" at position 3, and then "w" is
    // compared at position 4.
    if (c >= 'A' && c <= 'Z') {
      if (at >= given.size() || given[at] != separator)
        return false;
      ++at;
      c = static_cast<char>(c - 'A' + 'a');
    }
    // The length is tested first, since given may end before camel does.
    if (at >= given.size() || given[at] != c)
      return false;
    ++at;
  }
  // Both texts must end together; otherwise "min-width2" would pass for "minWidth".
  return at == given.size();
}

bool accepts(const Key& key, std::string_view given) {
  // The camel-case name is accepted for all keys, whatever their spelling rule.
  if (given == key.name)
    return true;
  switch (key.spellings) {
    case Spellings::camel_case_only:
      return false;
    case Spellings::hyphenated:
      return is_separated_form(given, key.name, '-');
    case Spellings::hyphenated_or_underscored:
      // Each call uses one separator throughout, so a spelling that mixes "-" and "_" is refused.
      return is_separated_form(given, key.name, '-') || is_separated_form(given, key.name, '_');
  }
  // Reached only if spellings holds a value outside the enumerators; the function still has to
  // return something then.
  return false;
}

// Returns a position rather than a pointer, because the caller uses it for both kKeys and
// spelling_used.
std::optional<std::size_t> find_key(std::string_view given) {
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if (accepts(kKeys[i], given))
      return i;
  }
  return std::nullopt;
}

}  // namespace

// Fields not set here keep the defaults of WindowSettings, just as fields absent from a record do.
WindowSettings main_window_settings() {
  WindowSettings settings;
  settings.label = "main";
  settings.url = RelativePath{"index.html"};
  settings.title = "Quarnel";
  settings.width = 800.0;
  settings.height = 600.0;
  return settings;
}

Expected<WindowSettings> window_settings_from_json(const boost::json::object& record) {
  WindowSettings settings;
  // Catches one setting given under two spellings, such as "alwaysOnTop" and "always-on-top".
  // These are different JSON keys, so the parser's check for repeated keys lets them through. The
  // stored views point into the keys of record, which outlives this array.
  std::array<std::optional<std::string_view>, kKeyCount> spelling_used{};
  for (const json::key_value_pair& member : record) {
    const std::string_view given = member.key();
    const std::optional<std::size_t> index = find_key(given);
    if (!index)
      return fail("window record: unknown key " + json_quoted(given));
    const Key& key = kKeys[*index];
    if (const auto& earlier = spelling_used[*index]) {
      return fail("window record: key " + json_quoted(key.name) + " is given twice (as " +
                  json_quoted(*earlier) + " and as " + json_quoted(given) + ")");
    }
    spelling_used[*index] = given;
    // On failure the half-filled settings are dropped and only the error is returned. The message
    // shows the key as the record spelled it, not as the table does.
    Expected<void> assigned = key.assign(member.value(), settings);
    if (!assigned)
      return fail("window record: " + json_quoted(given) + " " + assigned.error());
  }
  return settings;
}

Expected<WindowSettings> parse_window_settings(std::string_view json_text) {
  Expected<json::value> parsed = parse_json_rejecting_duplicate_keys(json_text);
  if (!parsed)
    return fail(std::move(parsed).error());
  const json::object* record = parsed->if_object();
  // Text such as [] or 5 is valid JSON and gets this far, but it is not a record.
  if (record == nullptr) {
    return fail("window record: " + typed_json::record_mismatch_text("a JSON object", *parsed));
  }
  // record points into parsed, which must stay alive until this call has returned.
  return window_settings_from_json(*record);
}

}  // namespace quarnel::definition
