/*
 * Brings literal pattern text into the form that URL parsing gives the matching component.
 * Protocol and pathname text is wrapped in a dummy URL, run through Url::parse and read back;
 * hostname text goes to parse_host; the other components are checked or percent-encoded directly.
 * The canonicalizers share a signature and no state, so the pattern compiler can take the right
 * one as a function pointer. escape_pattern_string goes the other way, from canonical text back to
 * pattern syntax.
 */
#include "base/url/pattern_canonicalize.h"

#include "base/url/host.h"
#include "base/url/percent_encode.h"
#include "base/url/url.h"

namespace quarnel::url::detail {
namespace {

std::string without_tabs_and_newlines(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c != '\t' && c != '\n' && c != '\r')
      out.push_back(c);
  }
  return out;
}

std::string percent_encoded(std::string_view value, EncodeSet set) {
  std::string out;
  append_percent_encoded(out, value, set);
  return out;
}

}  // namespace

std::optional<std::string> canonicalize_protocol(std::string_view value) {
  if (value.empty())
    return std::string();
  std::string probe(value);
  probe += "://dummy.invalid/";
  const std::optional<Url> url = Url::parse(probe);
  if (!url)
    return std::nullopt;
  return std::string(url->scheme());
}

std::optional<std::string> canonicalize_username(std::string_view value) {
  return percent_encoded(value, EncodeSet::userinfo);
}

std::optional<std::string> canonicalize_password(std::string_view value) {
  return percent_encoded(value, EncodeSet::userinfo);
}

std::optional<std::string> canonicalize_hostname(std::string_view value) {
  if (value.empty())
    return std::string();
  // The host of a special URL, read up to the first character that would end it; a port
  // separator is an error here.
  const std::string text = without_tabs_and_newlines(value);
  std::size_t end = 0;
  // Colons inside brackets belong to an IPv6 address: "[::1]" is scanned to its end, while "h:80"
  // returns nullopt at the colon. "h/x" stops at the slash and hands "h" to parse_host.
  bool inside_brackets = false;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (c == '/' || c == '?' || c == '#' || c == '\\')
      break;
    if (c == ':' && !inside_brackets)
      return std::nullopt;
    if (c == '[')
      inside_brackets = true;
    if (c == ']')
      inside_brackets = false;
  }
  std::string host;
  // end is 0 when the text opens with a terminator, as in "/x", or held nothing but tabs and
  // newlines; neither names a host.
  if (end == 0 || !parse_host(std::string_view(text).substr(0, end), true, host)) {
    return std::nullopt;
  }
  return host;
}

// Checks characters, not the structure of the address, since a fixed part may be a mere fragment
// such as "[2001:".
std::optional<std::string> canonicalize_ipv6_hostname(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (!is_ascii_hex_digit(c) && c != '[' && c != ']' && c != ':')
      return std::nullopt;
    out.push_back(ascii_lower(c));
  }
  return out;
}

std::optional<std::string> canonicalize_port(std::string_view value) {
  if (value.empty())
    return std::string();
  // Leading digits only; no scheme is known here, so no default port is dropped.
  const std::string text = without_tabs_and_newlines(value);
  std::uint32_t port = 0;
  std::size_t digits = 0;
  for (; digits < text.size() && is_ascii_digit(text[digits]); ++digits) {
    port = port * 10 + static_cast<std::uint32_t>(text[digits] - '0');
    // Testing after each digit keeps port at 655359 or less, so it cannot wrap however many digits
    // follow. "0080" and "80x" both give "80".
    if (port > 65535)
      return std::nullopt;
  }
  if (digits == 0)
    return std::nullopt;
  return std::to_string(port);
}

std::optional<std::string> canonicalize_pathname(std::string_view value) {
  if (value.empty())
    return std::string();
  // Resolved as the path of a special URL. A piece that does not start with '/' gets "/-" in
  // front so that it is neither given a slash nor read as a dot segment, and loses it after.
  const bool leading_slash = value.front() == '/';
  std::string probe = "https://dummy.invalid";
  if (!leading_slash)
    probe += "/-";
  // '?' and '#' belong to the path here, and surrounding spaces must not be trimmed.
  for (char c : without_tabs_and_newlines(value)) {
    if (c == '?' || c == '#' || static_cast<unsigned char>(c) <= 0x20) {
      probe += percent_encoded(std::string_view(&c, 1), EncodeSet::path);
    } else {
      probe.push_back(c);
    }
  }
  const std::optional<Url> url = Url::parse(probe);
  if (!url)
    return std::nullopt;
  std::string_view path = url->pathname();
  // Takes off the added "/-": "foo" is parsed as "/-foo" and yields "foo". Dot segments can
  // swallow the added piece, as "a/.." leaves just "/", and substr(2) would throw on a path that
  // short.
  if (!leading_slash)
    path = path.size() >= 2 ? path.substr(2) : std::string_view();
  return std::string(path);
}

std::optional<std::string> canonicalize_opaque_pathname(std::string_view value) {
  if (value.empty())
    return std::string();
  const std::string text = without_tabs_and_newlines(value);
  std::string_view path = text;
  const std::size_t end = path.find_first_of("?#");
  if (end != std::string_view::npos) {
    // Trailing spaces go only if a '?' or '#' cut the text: "a ?b" is reduced to "a", while "a "
    // keeps its space.
    path = path.substr(0, end);
    while (!path.empty() && path.back() == ' ')
      path.remove_suffix(1);
  }
  return percent_encoded(path, EncodeSet::c0_control);
}

std::optional<std::string> canonicalize_search(std::string_view value) {
  return percent_encoded(without_tabs_and_newlines(value), EncodeSet::special_query);
}

std::optional<std::string> canonicalize_hash(std::string_view value) {
  return percent_encoded(without_tabs_and_newlines(value), EncodeSet::fragment);
}

std::string escape_pattern_string(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (char c : input) {
    switch (c) {
      case '+':
      case '*':
      case '?':
      case ':':
      case '{':
      case '}':
      case '(':
      case ')':
      case '\\':
        out.push_back('\\');
        break;
      default:
        break;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace quarnel::url::detail
