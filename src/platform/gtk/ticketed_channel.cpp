#include "platform/gtk/ticketed_channel.h"

#include <boost/json.hpp>

#include "platform/gtk/gobject_ptr.h"

namespace quarnel::platform::gtk {
namespace {

// The page-visible name of the function that takes a ticket. A page can call it too, but it
// only ever holds its own ticket, so all it can do is spoil its own messages.
constexpr const char* kTicketFunction = "__QUARNEL_CHANNEL_TICKET__";

std::string text_of(JSCValue* value) {
  const GCharPtr text(jsc_value_is_string(value) ? jsc_value_to_string(value)
                                                 : jsc_value_to_json(value, 0));
  return text ? text.get() : "";
}

}  // namespace

std::string ticketed_channel_script(const std::string& handler) {
  return R"js((() => {
  const handler = window.webkit.messageHandlers[)js" +
         boost::json::serialize(boost::json::string(handler)) + R"js(];
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  let ticket = null;
  let waiting = [];
  Object.defineProperty(handler, "postMessage", {
    value(message) {
      if (ticket === null) waiting.push(message);
      else post({ ticket, message });
    },
  });
  Object.defineProperty(window, ")js" +
         kTicketFunction + R"js(", {
    value(given) {
      ticket = String(given);
      const held = waiting;
      waiting = [];
      for (let i = 0; i < held.length; i += 1) post({ ticket, message: held[i] });
    },
  });
  window.addEventListener("pagehide", (event) => { if (event.persisted) ticket = null; }, true);
})();)js";
}

std::string ticket_delivery_script(const std::string& ticket) {
  // The ticket is hexadecimal digits: nothing in it needs escaping.
  return std::string("typeof window.") + kTicketFunction + " === \"function\" && window." +
         kTicketFunction + "(\"" + ticket + "\");";
}

std::optional<std::string> message_of_showing_document(JSCValue* posted,
                                                       const DocumentTickets& tickets) {
  if (!jsc_value_is_object(posted) || !jsc_value_object_has_property(posted, "ticket") ||
      !jsc_value_object_has_property(posted, "message")) {
    return std::nullopt;
  }
  const GObjectPtr<JSCValue> ticket =
      GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(posted, "ticket"));
  if (!jsc_value_is_string(ticket.get()) || !tickets.is_showing(text_of(ticket.get()))) {
    return std::nullopt;
  }
  const GObjectPtr<JSCValue> message =
      GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(posted, "message"));
  return text_of(message.get());
}

}  // namespace quarnel::platform::gtk
