#pragma once
// The native half of ShownDocuments' tickets on a web view's message channel, and the check
// that keeps a script meant for one document out of another.
//
// The page half (scripts/ticketed_channel.js) stamps each message of the top frame with its
// document's ticket. The program hands a ticket to the document showing: when that document's
// script asks (with a request key that only the script knows, so a frame's request goes
// unanswered), and at every commit once the web view's channel has been used. Handing one over
// is a script run in the page, which the engine runs in whatever document the content process
// holds when it arrives; the page half takes the ticket only when the hand-over names its own
// security origin, read before any script of the page ran. A page that never uses the channel is
// spared the hand-overs.
#include <webkit2/webkit2.h>

#include <string>

#include "platform/gtk/shown_documents.h"

namespace quarnel::platform::gtk {

// The document-start script that records the document's security origin for in_document().
std::string document_origin_script();

// The document-start script for the message handler named `handler`, whose ticket requests
// carry `request_key`.
std::string ticketed_channel_script(const std::string& handler, const std::string& request_key);

// The script that hands `ticket` to the document showing, taken only by a document of security
// origin `origin` (security_origin()).
std::string ticket_delivery_script(const std::string& ticket, const std::string& origin);

// `script`, run only in a document of security origin `origin`.
std::string in_document(const std::string& origin, const std::string& script);

// What a value posted to the channel's handler is.
struct ChannelPost {
  enum class Kind {
    message,         // a message, in `text`, of document `sender`
    ticket_request,  // the top document's script asks for its ticket
    unserved,        // anything else: no ticket, or one of no document known, or a request
                     // without the key
  };
  Kind kind = Kind::unserved;
  // A posted string as it is, any other value in its JSON form.
  std::string text;
  PageDocument sender;
};

ChannelPost read_channel_post(JSCValue* posted, const ShownDocuments& documents,
                              const std::string& request_key);

}  // namespace quarnel::platform::gtk
