// The security origin the engine gives a document, from its address and how it was served.
#include "platform/page_document.h"

#include <gtest/gtest.h>

namespace quarnel::platform {
namespace {

TEST(PageDocument, SecurityOriginOfAnAddress) {
  const struct {
    const char* address;
    bool opaque;
    const char* origin;
  } cases[] = {
      {"http://127.0.0.1:47613/page?q#f", false, "http://127.0.0.1:47613"},
      {"https://app.example:443/", false, "https://app.example"},
      {"https://App.Example/", false, "https://app.example"},
      {"halyx://localhost/index.html", false, "halyx://localhost"},
      {"halyx://localhost:8080/", false, "halyx://localhost:8080"},
      {"https://app.example/upload", true, "null"},
      {"data:text/html,x", false, "null"},
      {"about:blank", false, "null"},
      {"not an address", false, "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(security_origin(c.address, c.opaque), c.origin) << c.address;
  }
}

}  // namespace
}  // namespace quarnel::platform
