/*
 * Turns the host part of a URL into its serialized form, appended to the caller's string.
 * parse_host picks one of three paths: an opening bracket means IPv6, a non-special URL gets an
 * opaque host that is only checked and percent-encoded, and a special one goes through
 * parse_domain. There the text is percent-decoded, mapped to lower-case ASCII, checked for
 * forbidden characters and, when its last label reads as a number, parsed again as IPv4. The order
 * matters, since the later checks work on the mapped text.
 */
#include "base/url/host.h"

#include "base/url/idna.h"
#include "base/url/percent_encode.h"

#include <utility>

namespace quarnel::url::detail {
namespace {

// Code points forbidden in every host, and those forbidden in domains on top of them.
constexpr std::uint8_t kForbiddenInHost = 1;
constexpr std::uint8_t kForbiddenInDomain = 2;

// The list begins with a NUL, at which a length taken from the literal would stop, so the length
// is given. Its characters get both bits; the other control characters, '%' and 0x7f get only the
// domain bit, so the check of an opaque host lets them through.
constexpr std::array<std::uint8_t, 256> make_forbidden_table() {
  std::array<std::uint8_t, 256> table{};
  for (char c : std::string_view("\0\t\n\r #/:<>?@[\\]^|", 17)) {
    table[static_cast<unsigned char>(c)] = kForbiddenInHost | kForbiddenInDomain;
  }
  for (int c = 0; c < 0x20; ++c)
    table[c] |= kForbiddenInDomain;
  table['%'] |= kForbiddenInDomain;
  table[0x7f] |= kForbiddenInDomain;
  return table;
}

constexpr std::array<std::uint8_t, 256> kForbidden = make_forbidden_table();

bool is_forbidden_host_code_point(unsigned char c) {
  return (kForbidden[c] & kForbiddenInHost) != 0;
}
bool is_forbidden_domain_code_point(unsigned char c) {
  return (kForbidden[c] & kForbiddenInDomain) != 0;
}

bool starts_with_ace_prefix(std::string_view label) {
  return label.size() >= 4 && ascii_lower(label[0]) == 'x' && ascii_lower(label[1]) == 'n' &&
         label[2] == '-' && label[3] == '-';
}

// Well-formed UTF-8 without surrogates or overlong forms.
bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    std::uint32_t min;
    std::uint32_t value;
    if ((c & 0xe0) == 0xc0) {
      length = 2, min = 0x80, value = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      length = 3, min = 0x800, value = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      length = 4, min = 0x10000, value = c & 0x07;
    } else {
      return false;
    }
    if (n - i < length)
      return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80)
        return false;
      value = (value << 6) | (next & 0x3f);
    }
    // min is the smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    if (value < min || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
      return false;
    i += length;
  }
  return true;
}

// An IPv4 number in decimal, octal (leading 0) or hex (leading 0x). Values above 2^32 saturate,
// which is enough to reject them.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty())
    return std::nullopt;
  int radix = 10;
  // A prefix with nothing after it reads as 0, so "0x" is a number. A lone "0" stays decimal, and
  // "08" is refused because 8 is no octal digit.
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  // Clamping after each digit keeps the product well inside 64 bits however long the input is.
  // 2^40 lies above the largest limit in parse_ipv4, 2^32, so a clamped value still fails there.
  constexpr std::uint64_t kSaturated = std::uint64_t{1} << 40;
  std::uint64_t value = 0;
  for (char c : input) {
    int digit;
    if (radix == 16 && is_ascii_hex_digit(c)) {
      digit = hex_digit_value(c);
    } else if (is_ascii_digit(c) && c - '0' < radix) {
      digit = c - '0';
    } else {
      return std::nullopt;
    }
    value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
    if (value > kSaturated)
      value = kSaturated;
  }
  return value;
}

bool parse_opaque_host(std::string_view input, std::string& out) {
  for (char c : input) {
    if (is_forbidden_host_code_point(static_cast<unsigned char>(c)))
      return false;
  }
  append_percent_encoded(out, input, EncodeSet::c0_control);
  return true;
}

// The common case in one pass: an ASCII domain without "xn--" labels, for which the IDNA mapping
// only lower-cases. False when the domain needs the full mapping; `out` is then unchanged.
bool append_plain_ascii_domain(std::string_view domain, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + domain.size());
  char* write = out.data() + start;
  bool label_start = true;
  for (std::size_t i = 0; i < domain.size(); ++i) {
    const char c = domain[i];
    // The prefix counts only at the start of a label: "axn--b" stays on this path, while "a.xn--b"
    // needs the full mapping.
    if (static_cast<unsigned char>(c) >= 0x80 ||
        (label_start && starts_with_ace_prefix(domain.substr(i)))) {
      out.resize(start);
      return false;
    }
    label_start = c == '.';
    write[i] = ascii_lower(c);
  }
  return true;
}

bool parse_domain(std::string_view input, std::string& out) {
  std::string decoded;
  std::string_view domain = input;
  if (input.find('%') != std::string_view::npos) {
    decoded = percent_decode(input);
    domain = decoded;
  }
  const std::size_t start = out.size();
  // The mapper runs only after the quick path has given up and restored out, and only on valid
  // UTF-8.
  if (!append_plain_ascii_domain(domain, out) &&
      (!is_valid_utf8(domain) || !uts46_to_ascii(domain, out))) {
    return false;
  }
  const std::string_view ascii(out.data() + start, out.size() - start);
  if (ascii.empty())
    return false;
  // This comes after decoding and mapping, so a forbidden character that either step produces is
  // refused as well.
  for (char c : ascii) {
    if (is_forbidden_domain_code_point(static_cast<unsigned char>(c)))
      return false;
  }
  if (ends_in_number(ascii)) {
    const std::optional<std::uint32_t> address = parse_ipv4(ascii);
    if (!address)
      return false;
    out.resize(start);
    append_ipv4(out, *address);
  }
  return true;
}

}  // namespace

bool parse_host(std::string_view input, bool special, std::string& out) {
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']')
      return false;
    const std::optional<Ipv6Address> address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address)
      return false;
    out.push_back('[');
    append_ipv6(out, *address);
    out.push_back(']');
    return true;
  }
  if (!special)
    return parse_opaque_host(input, out);
  if (input.empty())
    return false;
  return parse_domain(input, out);
}

bool ends_in_number(std::string_view ascii_domain) {
  std::string_view rest = ascii_domain;
  if (!rest.empty() && rest.back() == '.') {
    if (rest.size() == 1)
      return false;
    rest.remove_suffix(1);
  }
  const std::size_t dot = rest.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? rest : rest.substr(dot + 1);
  if (last.empty())
    return false;
  // Digits alone decide, even where they form no valid number: "1.09" counts as numeric and then
  // fails in parse_ipv4 instead of passing as a name.
  bool all_digits = true;
  for (char c : last)
    all_digits = all_digits && is_ascii_digit(c);
  if (all_digits)
    return true;
  return parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view input) {
  if (!input.empty() && input.back() == '.' && input.size() > 1)
    input.remove_suffix(1);
  std::array<std::uint64_t, 4> numbers{};
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = input.find('.', start);
    if (count == numbers.size())
      return std::nullopt;  // more than four parts
    const std::optional<std::uint64_t> number = parse_ipv4_number(input.substr(start, dot - start));
    if (!number)
      return std::nullopt;
    numbers[count++] = *number;
    if (dot == std::string_view::npos)
      break;
    start = dot + 1;
  }
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (numbers[i] > 255)
      return std::nullopt;
  }
  // The last part fills the bytes that the parts before it leave: with four parts it must be below
  // 256, with two below 2^24. "1.258" becomes 258 + (1 << 24), which is 1.0.1.2.
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - count));
  if (numbers[count - 1] >= limit)
    return std::nullopt;
  std::uint64_t address = numbers[count - 1];
  for (std::size_t i = 0; i + 1 < count; ++i)
    address += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(address);
}

std::optional<Ipv6Address> parse_ipv6(std::string_view input) {
  Ipv6Address address{};
  std::size_t piece = 0;
  std::optional<std::size_t> compress;
  std::size_t p = 0;
  const std::size_t n = input.size();
  auto at = [&](std::size_t i) -> int { return i < n ? static_cast<unsigned char>(input[i]) : -1; };

  if (at(p) == ':') {
    if (at(p + 1) != ':')
      return std::nullopt;
    p += 2;
    // The "::" takes at least one piece, left at zero. compress marks the piece after it, from
    // where the final step moves pieces to the end.
    compress = ++piece;
  }
  while (at(p) != -1) {
    if (piece == 8)
      return std::nullopt;
    if (at(p) == ':') {
      if (compress)
        return std::nullopt;
      ++p;
      compress = ++piece;
      continue;
    }
    std::uint32_t value = 0;
    std::size_t length = 0;
    while (length < 4 && at(p) != -1 && is_ascii_hex_digit(static_cast<char>(at(p)))) {
      value = value * 16 + static_cast<std::uint32_t>(hex_digit_value(static_cast<char>(at(p))));
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      // An embedded IPv4 address fills the last two pieces.
      if (length == 0)
        return std::nullopt;
      // These digits were read as hex; stepping back lets the loop below read them again as
      // decimal.
      p -= length;
      if (piece > 6)
        return std::nullopt;
      int numbers_seen = 0;
      while (at(p) != -1) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (at(p) == '.' && numbers_seen < 4) {
            ++p;
          } else {
            return std::nullopt;
          }
        }
        if (at(p) == -1 || !is_ascii_digit(static_cast<char>(at(p))))
          return std::nullopt;
        while (at(p) != -1 && is_ascii_digit(static_cast<char>(at(p)))) {
          const int number = at(p) - '0';
          if (ipv4_piece == -1) {
            // A further digit after a leading zero is refused, so "01" fails here although
            // parse_ipv4 takes it as octal.
            ipv4_piece = number;
          } else if (ipv4_piece == 0) {
            return std::nullopt;
          } else {
            ipv4_piece = ipv4_piece * 10 + number;
          }
          if (ipv4_piece > 255)
            return std::nullopt;
          ++p;
        }
        // Two decimal numbers share one piece, high byte first: 1.2 gives 0x0102.
        address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4)
          ++piece;
      }
      if (numbers_seen != 4)
        return std::nullopt;
      break;
    }
    if (at(p) == ':') {
      ++p;
      // A single colon cannot end the address: "1:" fails, while "1::" goes on to the compress
      // branch.
      if (at(p) == -1)
        return std::nullopt;
    } else if (at(p) != -1) {
      return std::nullopt;
    }
    address[piece] = static_cast<std::uint16_t>(value);
    ++piece;
  }
  if (compress) {
    // Moves the pieces written after the "::" to the end, last one first, and zeros take their
    // places. For "::1" compress is 1 and piece is 2, so one swap exchanges address[7] with
    // address[1].
    std::size_t swaps = piece - *compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[*compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return std::nullopt;
  }
  return address;
}

void append_ipv4(std::string& out, std::uint32_t address) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xff);
    if (shift != 0)
      out.push_back('.');
  }
}

void append_ipv6(std::string& out, const Ipv6Address& address) {
  // The first longest run of two or more zero pieces is written as "::".
  std::optional<std::size_t> compress;
  // Starting at 1 leaves a single zero piece uncompressed, and the strict comparison below keeps
  // the first of equally long runs.
  std::size_t longest = 1;
  for (std::size_t i = 0; i < address.size();) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < address.size() && address[end] == 0)
      ++end;
    if (end - i > longest) {
      longest = end - i;
      compress = i;
    }
    i = end;
  }
  constexpr char kHexLower[] = "0123456789abcdef";
  bool ignore_zero = false;
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (ignore_zero && address[i] == 0)
      continue;
    ignore_zero = false;
    if (compress == i) {
      // Past the first piece, the piece before has already written one colon, so one more
      // completes the "::".
      out += i == 0 ? "::" : ":";
      ignore_zero = true;
      continue;
    }
    const std::uint16_t value = address[i];
    bool leading = true;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int digit = (value >> shift) & 0xf;
      // Leading zeros are dropped, but the last digit is written even when it is zero, so a zero
      // piece outside the "::" gives "0".
      if (leading && digit == 0 && shift != 0)
        continue;
      leading = false;
      out.push_back(kHexLower[digit]);
    }
    if (i != 7)
      out.push_back(':');
  }
}

}  // namespace quarnel::url::detail
