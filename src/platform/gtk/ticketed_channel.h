#pragma once
// The page half of DocumentTickets on a web view's message channel.
//
// A document-start script replaces postMessage of the channel's handler object
// (window.webkit.messageHandlers.<name>) in the top frame: each message goes out as
// { ticket, message }, with the ticket this document was handed after its commit. Messages
// posted before the ticket arrives, and after the document is hidden ("pagehide": it is being
// replaced, or kept in the back-forward cache until it is shown again and handed a new one),
// wait in the page and go out in order once a ticket arrives.
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "platform/document_tickets.h"

namespace quarnel::platform::gtk {

// The document-start script for the message handler named `handler`.
std::string ticketed_channel_script(const std::string& handler);

// The script that hands `ticket` to the document showing.
std::string ticket_delivery_script(const std::string& ticket);

// The text of a message the showing document posted (a string as it is, any other value in its
// JSON form); nothing for a message without the showing document's ticket.
std::optional<std::string> message_of_showing_document(JSCValue* posted,
                                                       const DocumentTickets& tickets);

}  // namespace quarnel::platform::gtk
