#pragma once
// The documents a web view has shown lately: the showing one's address, and a ticket for each
// that tells its messages from the others'.
//
// A message that a document posts just before the next one commits can reach the program after
// that commit (the old document may run in another content process, whose messages are not
// ordered with the new one's). Judged by the address showing then, it would speak with the new
// document's rights. So every committed document is handed a ticket of its own, which its
// messages carry, and a message is judged by the document whose ticket it carries: the showing
// one, or one of the last few it replaced, as it was when it was replaced.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "platform/page_document.h"
#include "platform/secure_random.h"

namespace quarnel::platform {

class ShownDocuments {
 public:
  // How many replaced documents are still known by their tickets. A message of a replaced
  // document is on its way for moments, while the window goes through a handful of documents
  // at most (a redirect chain commits only its last one).
  static constexpr std::size_t kReplacedKept = 8;
  // A ticket's length: 128 bits in hexadecimal digits.
  static constexpr std::size_t kTicketLength = 32;

  explicit ShownDocuments(RandomSource& random = system_random()) : random_(random) {}

  // A new document shows at `address`, with an opaque security origin when `opaque_origin`.
  // It gets the next DocumentId (the first is 1). Returns its ticket (kTicketLength hexadecimal
  // digits from the secure random source), or the empty text when the source failed: such a
  // document has no ticket, and no message speaks for it.
  std::string commit(std::string address, bool opaque_origin = false);

  // The showing document's address changed without a commit (a same-document navigation).
  void move_to(std::string address);

  // The showing document (id 0 and an empty address before the first commit), its ticket, and
  // the address it committed at (before any same-document navigation).
  const PageDocument& showing() const;
  const std::string& address() const { return showing().address; }
  const std::string& ticket() const;
  const std::string& start_address() const;

  // The document whose ticket is `ticket`: the showing one, or one of the last documents it
  // replaced, as it was then. Null for any other text.
  const PageDocument* sender(std::string_view ticket) const;

  // The sender of a text posted as a ticket followed by the message: the document as sender()
  // gives it for the text's first kTicketLength bytes, which are then taken off `text`. Null,
  // leaving `text` as it is, when the text does not start with a ticket known here.
  const PageDocument* take_sender(std::string& text) const;

 private:
  struct Document {
    std::string ticket;
    PageDocument document;
    std::string start_address;
  };
  DocumentId last_id_ = 0;
  RandomSource& random_;
  std::deque<Document> documents_;  // the showing one first
};

}  // namespace quarnel::platform
