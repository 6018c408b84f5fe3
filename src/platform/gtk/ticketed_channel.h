#pragma once
// The page half of ShownDocuments' tickets on a web view's message channel.
//
// A document-start script replaces postMessage of the channel's handler object
// (window.webkit.messageHandlers.<name>) in the top frame: each message goes out with the ticket
// of this document, a text as the ticket followed by the text, any other value as
// { ticket, message }. The engine carries an object far more slowly than a string: as objects,
// the transport's texts took about 150 µs more per round trip on the channel benchmark. A document
// without one (it has just committed, or it comes back from the back-forward cache, where it let
// its ticket go) keeps its messages, asks for its ticket once with { wantsTicket: true }, and sends
// them in order when the ticket arrives.
//
// The program hands a ticket to the document showing: when asked, and at every commit once the
// web view's channel has been used. Handing one over is a script run in the page, whose result
// the engine brings back into a JavaScript context of the program's own; a page that never uses
// the channel is spared that context (several MiB).
#include <webkit2/webkit2.h>

#include <string>

#include "platform/shown_documents.h"

namespace quarnel::platform::gtk {

// The document-start script for the message handler named `handler`.
std::string ticketed_channel_script(const std::string& handler);

// The script that hands `ticket` to the document showing.
std::string ticket_delivery_script(const std::string& ticket);

// What a value posted to the channel's handler is.
struct ChannelPost {
  enum class Kind {
    message,         // a message, in `text`, of the document at `sender_address`
    ticket_request,  // a document asks for its ticket
    unserved,        // anything else: no ticket, or one of no document known
  };
  Kind kind = Kind::unserved;
  // A posted string as it is, any other value in its JSON form.
  std::string text;
  std::string sender_address;
};

ChannelPost read_channel_post(JSCValue* posted, const ShownDocuments& documents);

}  // namespace quarnel::platform::gtk
