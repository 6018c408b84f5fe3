/*
 * Checks that a header list keeps the order in which headers were added, finds values by name
 * without regard to case, and hands out views that stay usable while its storage grows. Each test
 * fills its own list with `add` and reads it back by iteration, by index or through `find`.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/http.h"

namespace quarnel::platform {
namespace {

std::vector<std::pair<std::string, std::string>> listed(const HttpHeaders& headers) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const HttpHeaderView header : headers.entries()) {
    out.emplace_back(header.name, header.value);
  }
  return out;
}

TEST(HttpHeaders, KeepsArrivalOrderAndFindsTheFirstValueWhateverTheCase) {
  HttpHeaders headers;
  headers.add("Content-Type", "application/json");
  headers.add("X-Twice", "first");
  headers.add("x-twice", "second");
  headers.add("Empty", "");

  EXPECT_EQ(headers.size(), 4u);
  EXPECT_EQ(listed(headers),
            (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "application/json"},
                                                              {"X-Twice", "first"},
                                                              {"x-twice", "second"},
                                                              {"Empty", ""}}));
  EXPECT_EQ(headers.find("content-type"), "application/json");
  EXPECT_EQ(headers.find("X-TWICE"), "first");
  // An empty value still counts as found, which the optional result keeps apart from a missing
  // name.
  EXPECT_EQ(headers.find("Empty"), "");
  EXPECT_FALSE(headers.find("Missing"));
  EXPECT_FALSE(headers.find("Content-Typ"));
}

TEST(HttpHeaders, EveryViewStaysValidAndNulTerminatedAsTheBufferGrows) {
  HttpHeaders headers;
  std::vector<std::string> values;
  for (int i = 0; i < 200; ++i) {
    // Value i is 7 × i letters followed by the digits of i, so lengths run from 1 to 1396
    // characters and the storage has to grow many times.
    values.push_back(std::string(static_cast<std::size_t>(i) * 7, 'v') + std::to_string(i));
    headers.add("Name-" + std::to_string(i), values.back());
  }
  ASSERT_EQ(headers.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const HttpHeaderView header = headers[i];
    EXPECT_EQ(header.value, values[i]);
    // What the GTK backend hands to C functions.
    EXPECT_EQ(std::strlen(header.name.data()), header.name.size());
    EXPECT_EQ(std::strlen(header.value.data()), header.value.size());
  }
  EXPECT_EQ(headers.find("name-199"), values.back());
}

TEST(HttpHeaders, CopiesAreIndependent) {
  HttpHeaders original;
  original.add("A", "1");
  // The copy is taken before "B" is added, so the original still holds one header if nothing is
  // shared.
  HttpHeaders copy = original;
  copy.add("B", "2");
  EXPECT_EQ(original.size(), 1u);
  EXPECT_EQ(copy.find("A"), "1");
  EXPECT_EQ(copy.find("B"), "2");
}

}  // namespace
}  // namespace quarnel::platform
