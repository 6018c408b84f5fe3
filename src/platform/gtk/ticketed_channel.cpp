#include "platform/gtk/ticketed_channel.h"

#include <boost/json.hpp>
#include <string_view>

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
  // HANDLER and TICKET_FUNCTION stand for the handler's name (a JSON string) and the ticket
  // function's name.
  std::string script = R"js((() => {
  const handler = window.webkit.messageHandlers[HANDLER];
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  let ticket = null;
  let asked = false;
  let waiting = [];
  // A text goes out as the ticket followed by the text (the engine carries a string far faster
  // than an object); any other value as { ticket, message }.
  const send = (message) =>
    post(typeof message === "string" ? ticket + message : { ticket, message });
  Object.defineProperty(handler, "postMessage", {
    value(message) {
      if (ticket !== null) {
        send(message);
        return;
      }
      waiting.push(message);
      if (!asked) {
        asked = true;
        post({ wantsTicket: true });
      }
    },
  });
  Object.defineProperty(window, "TICKET_FUNCTION", {
    value(given) {
      ticket = String(given);
      asked = false;
      const held = waiting;
      waiting = [];
      for (let i = 0; i < held.length; i += 1) {
        // What cannot be posted fails here, not in the call that handed it over; the messages
        // after it still go.
        try {
          send(held[i]);
        } catch (error) {
          console.error(error);
        }
      }
    },
  });
  window.addEventListener("pagehide", (event) => {
    if (event.persisted) {
      ticket = null;
      asked = false;
    }
  }, true);
})();)js";
  const auto put = [&](std::string_view name, const std::string& text) {
    script.replace(script.find(name), name.size(), text);
  };
  put("HANDLER", boost::json::serialize(boost::json::string(handler)));
  put("TICKET_FUNCTION", kTicketFunction);
  return script;
}

std::string ticket_delivery_script(const std::string& ticket) {
  // The ticket is hexadecimal digits: nothing in it needs escaping.
  return std::string("typeof window.") + kTicketFunction + " === \"function\" && window." +
         kTicketFunction + "(\"" + ticket + "\");";
}

ChannelPost read_channel_post(JSCValue* posted, const ShownDocuments& documents) {
  // The common case first: a text behind its ticket.
  if (jsc_value_is_string(posted)) {
    std::string text = text_of(posted);
    const std::string* sender = documents.take_sender(text);
    if (sender == nullptr) {
      return {};
    }
    return {ChannelPost::Kind::message, std::move(text), *sender};
  }
  // Any other value, and a ticket request, as an object; each property read makes a wrapper.
  if (!jsc_value_is_object(posted)) {
    return {};
  }
  const auto ticket = GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(posted, "ticket"));
  if (jsc_value_is_string(ticket.get())) {
    const std::string* sender = documents.sender(text_of(ticket.get()));
    if (sender == nullptr) {
      return {};
    }
    const auto message =
        GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(posted, "message"));
    return {ChannelPost::Kind::message, text_of(message.get()), *sender};
  }
  if (jsc_value_object_has_property(posted, "wantsTicket")) {
    return {ChannelPost::Kind::ticket_request, {}, {}};
  }
  return {};
}

}  // namespace quarnel::platform::gtk
