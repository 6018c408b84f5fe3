/*
 * Keeps a short history of committed documents, newest first, and looks up the sender of a message
 * by the ticket it carries. commit() pushes a document to the front and drops the oldest beyond
 * the limit; move_to() alters only the front one. Before the first commit the getters refer to
 * shared empty values.
 */
#include "platform/gtk/shown_documents.h"

#include <array>
#include <cstdint>

namespace quarnel::platform {
namespace {

const std::string& empty_text() {
  static const std::string empty;
  return empty;
}

const PageDocument& no_document() {
  static const PageDocument none;
  return none;
}

// Each byte gives two digits, high half first: 0x3f becomes "3f", so 16 bytes fill the 32
// characters.
std::string new_ticket(RandomSource& random) {
  std::array<std::uint8_t, ShownDocuments::kTicketLength / 2> bytes{};
  if (!random.fill(bytes)) {
    return {};
  }
  constexpr char kDigits[] = "0123456789abcdef";
  std::string ticket;
  ticket.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    ticket += kDigits[byte >> 4];
    ticket += kDigits[byte & 0xf];
  }
  return ticket;
}

}  // namespace

std::string ShownDocuments::commit(std::string address, bool opaque_origin) {
  std::string start = address;
  documents_.push_front({new_ticket(random_),
                         PageDocument{++last_id_, std::move(address), opaque_origin},
                         std::move(start)});
  // Nine entries at most: the showing document and eight replaced ones.
  if (documents_.size() > kReplacedKept + 1) {
    documents_.pop_back();
  }
  return documents_.front().ticket;
}

void ShownDocuments::move_to(std::string address) {
  if (!documents_.empty()) {
    documents_.front().document.address = std::move(address);
  }
}

const PageDocument& ShownDocuments::showing() const {
  return documents_.empty() ? no_document() : documents_.front().document;
}

const std::string& ShownDocuments::start_address() const {
  return documents_.empty() ? empty_text() : documents_.front().start_address;
}

const std::string& ShownDocuments::ticket() const {
  return documents_.empty() ? empty_text() : documents_.front().ticket;
}

// The pointer refers into documents_ and stays valid until that document ages out, nine commits
// after its own.
const PageDocument* ShownDocuments::sender(std::string_view ticket) const {
  if (ticket.empty()) {
    return nullptr;  // the ticket of a document the random source failed for
  }
  for (const Document& document : documents_) {
    if (document.ticket == ticket) {
      return &document.document;
    }
  }
  return nullptr;
}

const PageDocument* ShownDocuments::take_sender(std::string& text) const {
  // A text of exactly 32 characters passes and leaves an empty message.
  if (text.size() < kTicketLength) {
    return nullptr;
  }
  const PageDocument* document = sender(std::string_view(text).substr(0, kTicketLength));
  if (document != nullptr) {
    text.erase(0, kTicketLength);
  }
  return document;
}

}  // namespace quarnel::platform
