#pragma once
// Which navigations of a web view may go ahead.
#include <span>
#include <string>
#include <string_view>

namespace quarnel::platform {

struct NavigationRequest {
  std::string_view destination;     // the address asked for, in the top frame or in a frame
  std::string_view showing;         // the address of the top-level document showing
  bool started_by_program = false;  // a load the program began (the start, a reload)
  bool back_forward = false;        // a move through the session history
};

// Documents of the `guarded` schemes are the application's own. A navigation to one goes ahead
// only when the program began it, when it returns to an entry of the session history (which
// only a navigation allowed here could have made), or when the document showing is of the
// destination's origin (scheme, host and port). Every navigation elsewhere goes ahead.
//
// The engine does not say which frame asks, so a frame inside a document of that origin counts
// as that document; a document of another origin, or any frame inside one, is refused.
bool navigation_allowed(const NavigationRequest& request, std::span<const std::string> guarded);

}  // namespace quarnel::platform
