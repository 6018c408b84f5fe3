#include "platform/gtk/ticketed_channel.h"

#include <boost/json.hpp>
#include <string_view>

#include "base/text/script_slots.h"
#include "gtk_scripts.h"
#include "platform/gtk/gobject_ptr.h"

namespace quarnel::platform::gtk {
namespace {

// The page-visible names of the function that takes a ticket and of the document's recorded
// origin. A page can call the function too, but it only ever holds its own ticket, so all it
// can do is spoil its own messages; the origin is its own.
constexpr std::string_view kTicketFunction = "__QUARNEL_CHANNEL_TICKET__";
constexpr std::string_view kDocumentOrigin = "__QUARNEL_DOCUMENT_ORIGIN__";

std::string text_of(JSCValue* value) {
  const GCharPtr text(jsc_value_is_string(value) ? jsc_value_to_string(value)
                                                 : jsc_value_to_json(value, 0));
  return text ? text.get() : "";
}

std::string json_string(std::string_view text) {
  return boost::json::serialize(boost::json::string(text));
}

}  // namespace

std::string document_origin_script() {
  return text::fill_script_slots(embedded::document_origin, {{"DOCUMENT_ORIGIN", kDocumentOrigin}});
}

std::string ticketed_channel_script(const std::string& handler, const std::string& request_key) {
  return text::fill_script_slots(embedded::ticketed_channel,
                                 {{"HANDLER", json_string(handler)},
                                  {"TICKET_FUNCTION", kTicketFunction},
                                  {"REQUEST_KEY", json_string(request_key)}});
}

std::string ticket_delivery_script(const std::string& ticket, const std::string& origin) {
  return text::fill_script_slots(text::script_body(embedded::ticket_delivery),
                                 {{"TICKET_FUNCTION", kTicketFunction},
                                  {"TICKET", json_string(ticket)},
                                  {"ORIGIN", json_string(origin)}});
}

std::string in_document(const std::string& origin, const std::string& script) {
  return text::fill_script_slots(
      text::script_body(embedded::in_document),
      {{"DOCUMENT_ORIGIN", kDocumentOrigin}, {"ORIGIN", json_string(origin)}, {"SCRIPT", script}});
}

ChannelPost read_channel_post(JSCValue* posted, const ShownDocuments& documents,
                              const std::string& request_key) {
  // The common case first: a text behind its ticket.
  if (jsc_value_is_string(posted)) {
    std::string text = text_of(posted);
    const PageDocument* sender = documents.take_sender(text);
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
    const PageDocument* sender = documents.sender(text_of(ticket.get()));
    if (sender == nullptr) {
      return {};
    }
    const auto message =
        GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(posted, "message"));
    return {ChannelPost::Kind::message, text_of(message.get()), *sender};
  }
  const auto wants =
      GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(posted, "wantsTicket"));
  if (jsc_value_is_string(wants.get()) && text_of(wants.get()) == request_key) {
    return {ChannelPost::Kind::ticket_request, {}, {}};
  }
  return {};
}

}  // namespace quarnel::platform::gtk
