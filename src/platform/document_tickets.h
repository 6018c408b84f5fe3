#pragma once
// Tells a web view's messages from the document showing apart from those of documents it
// replaced. A message that a document posts just before the next one commits can reach the
// program after that commit (it may come from another content process, whose messages are not
// ordered with the new one's); judged by the address showing then, it would speak with the new
// document's rights. So every committed document is handed a ticket of its own, which its
// messages carry, and each commit makes all tickets handed out before it worthless.
#include <string>
#include <string_view>

#include "platform/secure_random.h"

namespace quarnel::platform {

class DocumentTickets {
 public:
  explicit DocumentTickets(RandomSource& random = system_random()) : random_(random) {}

  // A new document shows. Returns its ticket (32 hexadecimal digits from the secure random
  // source); every earlier one stops counting. When the source fails, no ticket counts until
  // the next commit, and the empty text is returned.
  std::string issue();

  // Whether `ticket` is the showing document's.
  bool is_showing(std::string_view ticket) const;

 private:
  RandomSource& random_;
  std::string current_;
};

}  // namespace quarnel::platform
