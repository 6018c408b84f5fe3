#include "platform/navigation_rule.h"

#include <algorithm>

#include "base/text/ascii.h"
#include "base/url/url.h"
#include "platform/http.h"

namespace quarnel::platform {

bool navigation_allowed(const NavigationRequest& request, std::span<const std::string> guarded) {
  const auto destination = url::Url::parse(request.destination);
  if (!destination) {
    return true;  // the engine refuses what it cannot parse itself
  }
  const bool is_guarded = std::any_of(guarded.begin(), guarded.end(), [&](const std::string& s) {
    return text::equals_ignoring_ascii_case(s, destination->scheme());
  });
  if (!is_guarded || request.started_by_program || request.back_forward) {
    return true;
  }
  const auto showing = url::Url::parse(request.showing);
  // Custom schemes have no tuple origin in the URL standard, so the parts are compared here.
  return showing && showing->scheme() == destination->scheme() && showing->has_host() &&
         showing->hostname() == destination->hostname() && showing->port() == destination->port();
}

}  // namespace quarnel::platform
