#pragma once
// What a document's Content-Security-Policy header says about its origin.
#include <string_view>

namespace quarnel::platform {

// Whether the policies in `header` (one header's value, or several joined with ","; directives
// separated by ";") sandbox the document without "allow-same-origin", which gives it an opaque
// origin whatever its address. Directive names and sandbox flags are matched without regard to
// case; an empty "sandbox" sandboxes.
bool sandboxes_origin(std::string_view header);

}  // namespace quarnel::platform
