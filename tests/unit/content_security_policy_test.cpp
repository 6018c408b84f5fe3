// Which Content-Security-Policy values give a document an opaque origin.
#include "platform/content_security_policy.h"

#include <gtest/gtest.h>

namespace quarnel::platform {
namespace {

TEST(ContentSecurityPolicy, ASandboxWithoutSameOriginMakesTheOriginOpaque) {
  const struct {
    const char* header;
    bool opaque;
  } cases[] = {
      {"sandbox", true},
      {"sandbox allow-scripts", true},
      {"SANDBOX Allow-Scripts allow-forms", true},
      {"default-src 'self'; sandbox allow-scripts", true},
      {"  sandbox\tallow-scripts ;img-src *", true},
      {"default-src 'self', sandbox allow-scripts", true},  // a second policy, joined
      {"sandbox allow-scripts allow-same-origin", false},
      {"sandbox ALLOW-SAME-ORIGIN", false},
      {"default-src 'self'", false},
      {"connect-src 'self'; script-src sandbox", false},  // a source named so, not the directive
      {"sandboxed allow-scripts", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sandboxes_origin(c.header), c.opaque) << c.header;
  }
}

}  // namespace
}  // namespace quarnel::platform
