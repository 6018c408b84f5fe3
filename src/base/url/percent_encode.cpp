/*
 * Encodes and decodes percent escapes in URL text, driven by a lookup table built at compile time.
 * make_table() gives each byte a mask of the encode sets that contain it, so in_encode_set() and
 * append_percent_encoded() test membership with a single AND. Decoding needs no table, because it
 * looks only at '%' and the two characters after it.
 */
#include "base/url/percent_encode.h"

#include <array>

namespace quarnel::url::detail {
namespace {

constexpr std::uint8_t bit(EncodeSet set) {
  return static_cast<std::uint8_t>(set);
}

// For every byte, the sets that contain it.
constexpr std::array<std::uint8_t, 256> make_table() {
  std::array<std::uint8_t, 256> table{};
  // One bit for each of the seven sets; a further set would need this mask widened.
  constexpr std::uint8_t all = 0x7f;
  for (int c = 0; c < 256; ++c) {
    if (c < 0x20 || c > 0x7e)
      table[c] = all;
  }
  auto add = [&table](std::string_view chars, std::uint8_t sets) {
    for (char c : chars)
      table[static_cast<unsigned char>(c)] |= sets;
  };
  // The nested sets are built from the outside in: a character first needed by a smaller set is
  // also added to the larger ones. Fragment stands apart, which is why '`' is listed for it and
  // again from path upwards.
  const std::uint8_t from_query = bit(EncodeSet::query) | bit(EncodeSet::special_query) |
                                  bit(EncodeSet::path) | bit(EncodeSet::userinfo) |
                                  bit(EncodeSet::component);
  const std::uint8_t from_path =
      bit(EncodeSet::path) | bit(EncodeSet::userinfo) | bit(EncodeSet::component);
  const std::uint8_t from_userinfo = bit(EncodeSet::userinfo) | bit(EncodeSet::component);
  add(" \"<>`", bit(EncodeSet::fragment));
  add(" \"#<>", from_query);
  add("'", bit(EncodeSet::special_query));
  add("?^`{}", from_path);
  add("/:;=@[\\]|", from_userinfo);
  add("$%&+,", bit(EncodeSet::component));
  return table;
}

constexpr std::array<std::uint8_t, 256> kTable = make_table();
constexpr char kHexUpper[] = "0123456789ABCDEF";

}  // namespace

bool in_encode_set(unsigned char byte, EncodeSet set) {
  return (kTable[byte] & bit(set)) != 0;
}

void append_percent_encoded(std::string& out, std::string_view input, EncodeSet set) {
  const std::uint8_t mask = bit(set);
  std::size_t run_start = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const auto byte = static_cast<unsigned char>(input[i]);
    if ((kTable[byte] & mask) == 0)
      continue;
    // Unencoded bytes are copied in runs, so `input` must not view `out`, whose buffer may move
    // here. '%' is only in the component set, so with the other sets existing escapes pass through
    // unchanged.
    out.append(input, run_start, i - run_start);
    const char encoded[3] = {'%', kHexUpper[byte >> 4], kHexUpper[byte & 0xf]};
    out.append(encoded, 3);
    run_start = i + 1;
  }
  out.append(input, run_start, input.size() - run_start);
}

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  // Decodes once, without looking at its own output: "%2541" gives "%41", not "A".
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '%' && i + 2 < input.size() && is_ascii_hex_digit(input[i + 1]) &&
        is_ascii_hex_digit(input[i + 2])) {
      out.push_back(
          static_cast<char>(hex_digit_value(input[i + 1]) * 16 + hex_digit_value(input[i + 2])));
      i += 2;
    } else {
      out.push_back(input[i]);
    }
  }
  return out;
}

}  // namespace quarnel::url::detail
