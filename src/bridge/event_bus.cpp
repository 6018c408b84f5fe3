/*
 * Records which page and native listeners exist and turns each emit into scripts for web views and
 * direct calls to native code. The four emit forms differ only in the Audience they build;
 * deliver() then checks the name, encodes the payload once, filters both registries through that
 * Audience and sends the page scripts before it calls native listeners. Page and native listeners
 * draw ids from one counter, and one mutex guards the three maps.
 */
#include "bridge/event_bus.h"

#include <charconv>
#include <cmath>
#include <optional>

#include <boost/json/serialize.hpp>

#include "base/text/script_slots.h"
#include "bridge/protocol.h"
#include "embedded_scripts.h"

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

template <class Number>
void append_number(std::string& out, Number number) {
  // The longest std::uint64_t has 20 digits, so 24 characters always suffice and the error code of
  // to_chars needs no test. to_chars writes no terminator, hence the append by range.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

std::string number_text(std::uint64_t number) {
  std::string out;
  append_number(out, number);
  return out;
}

}  // namespace

std::string listen_script(std::string_view event, const EventTarget& target, EventId id,
                          CallbackId handler) {
  return text::fill_script_slots(text::script_body(embedded::event_listen),
                                 {{"REGISTRY", text::single_quoted(protocol::kListenersObjectName)},
                                  {"EVENT", text::single_quoted(event)},
                                  {"EVENT_ID", number_text(id)},
                                  {"TARGET", to_json_text(target)},
                                  {"HANDLER_ID", number_text(handler)}});
}

std::string delivery_script(std::string_view event, std::string_view payload_json,
                            std::span<const EventId> ids) {
  // Ids 4, 7 and 9 become "4,7,9"; an empty span leaves the slot's text empty.
  std::string id_list;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i != 0) {
      id_list.push_back(',');
    }
    append_number(id_list, ids[i]);
  }
  return text::fill_script_slots(
      text::script_body(embedded::event_delivery),
      {{"DISPATCH", text::single_quoted(protocol::kListenersFunctionName)},
       {"EVENT", text::single_quoted(event)},
       {"PAYLOAD", payload_json},
       {"IDS", id_list}});
}

Expected<std::string> encode_payload(const json::value& payload) {
  // Walks the value without recursion: payloads may nest deeply.
  std::vector<const json::value*> pending{&payload};
  while (!pending.empty()) {
    const json::value* value = pending.back();
    pending.pop_back();
    // Every value is tested as it is popped, so nothing is serialized until the whole tree has
    // passed. The last child is popped first: for an array of NaN followed by infinity the error
    // names the infinite number.
    if (const double* number = value->if_double(); number != nullptr && !std::isfinite(*number)) {
      return fail("cannot encode the event payload as JSON: " +
                  std::string(std::isnan(*number) ? "NaN" : "an infinite number") +
                  " has no JSON form");
    }
    if (const json::array* array = value->if_array()) {
      for (const json::value& item : *array) {
        pending.push_back(&item);
      }
    } else if (const json::object* object = value->if_object()) {
      for (const auto& member : *object) {
        pending.push_back(&member.value());
      }
    }
  }
  return json::serialize(payload);
}

// Which listeners one emit reaches.
class EventBus::Audience {
 public:
  enum class Scope { everybody, target, window, webview };

  static Audience everybody() { return Audience(Scope::everybody, {}); }
  // Any collapses into the everybody scope, so emit_to with Any takes the same path as a plain
  // emit.
  static Audience of_target(const EventTarget& target) {
    if (target.kind == EventTargetKind::any) {
      return everybody();
    }
    return Audience(Scope::target, target);
  }
  static Audience of_window(std::string_view label) {
    return Audience(Scope::window, EventTarget::window(std::string(label)));
  }
  static Audience of_webview(std::string_view label) {
    return Audience(Scope::webview, EventTarget::webview(std::string(label)));
  }

  // Scope matters as well as label. An emit_to aimed at Window "main" reaches an AnyLabel "main"
  // listener but not a WebviewWindow "main" one; emit_to_window("main") does the reverse. Window
  // "main" hears both.
  bool reaches(const EventTarget& listener) const {
    using K = EventTargetKind;
    if (listener.kind == K::any || scope_ == Scope::everybody) {
      return true;
    }
    const K kind = listener.kind;
    // Labels count only for kinds that carry one, so listeners of other kinds cannot match through
    // label fields that happen to be equal.
    const bool same_label = kind_has_label(kind) && listener.label == to_.label;
    switch (scope_) {
      case Scope::everybody:
        return true;
      case Scope::window:
        return same_label && (kind == K::window || kind == K::webview_window);
      case Scope::webview:
        return same_label && (kind == K::webview || kind == K::webview_window);
      case Scope::target:
        break;
    }
    // Only Scope::target gets this far; the target's own kind now decides.
    switch (to_.kind) {
      case K::any:
        return true;
      case K::app:
        return kind == K::app;
      case K::any_label:
        return same_label;  // every labelled kind
      case K::window:
      case K::webview:
      case K::webview_window:
        return same_label && (kind == K::any_label || kind == to_.kind);
    }
    return false;
  }

 private:
  Audience(Scope scope, EventTarget to) : scope_(scope), to_(std::move(to)) {}
  Scope scope_;
  EventTarget to_;
};

EventBus::EventBus(ScriptSink& sink) : sink_(sink) {}

Expected<EventId> EventBus::listen(std::string_view webview_label, platform::DocumentId document,
                                   const EventName& event, const EventTarget& target,
                                   CallbackId handler) {
  const EventId id = next_id();
  std::lock_guard lock(mutex_);
  // A web view without an entry in documents_ passes this test: a listen is dropped only when a
  // different document is known to be showing.
  if (const auto showing = documents_.find(webview_label);
      showing != documents_.end() && showing->second != document) {
    return id;  // its document is gone: there is no one to register for
  }
  // Requesting the script before adding the entry means that a failure leaves nothing to undo.
  // Because the lock spans both steps, no emit can send a delivery for this id ahead of its
  // registration script.
  if (auto ran = sink_.run_script(webview_label, document,
                                  listen_script(event.text(), target, id, handler));
      !ran) {
    return fail(std::move(ran).error());
  }
  // The lookup works on the view; a key string is built only for the web view's first listener.
  auto webview = page_listeners_.find(webview_label);
  if (webview == page_listeners_.end()) {
    webview = page_listeners_.emplace(std::string(webview_label), EventSets()).first;
  }
  webview->second[event.text()].insert(PageListener{target, id});
  return id;
}

void EventBus::begin_document(std::string_view webview_label, platform::DocumentId document) {
  std::lock_guard lock(mutex_);
  documents_.insert_or_assign(std::string(webview_label), document);
  // The old and new document are not compared, so a second call with the same document also drops
  // the listeners registered since the first. Both maps change under one lock, so a listen sees
  // either the old state or the new one.
  if (const auto ended = page_listeners_.find(webview_label); ended != page_listeners_.end()) {
    page_listeners_.erase(ended);
  }
}

void EventBus::unlisten(std::string_view event, EventId id) {
  std::lock_guard lock(mutex_);
  for (auto webview = page_listeners_.begin(); webview != page_listeners_.end();) {
    EventSets& sets = webview->second;
    if (auto set = sets.find(event); set != sets.end()) {
      // Listeners compare by id alone, so the Any target is only a filler that lets the key be
      // built.
      set->second.erase(PageListener{EventTarget::any(), id});
      if (set->second.empty()) {
        sets.erase(set);
      }
    }
    // Empty sets and empty web-view entries are removed because deliver() runs a script wherever
    // it finds a set for the event, even one with no listeners. erase() returns the next iterator,
    // which keeps the loop valid.
    webview = sets.empty() ? page_listeners_.erase(webview) : std::next(webview);
  }
}

Expected<void> EventBus::emit(std::string_view event, const json::value& payload) {
  return deliver(Audience::everybody(), event, payload);
}

Expected<void> EventBus::emit_to(const EventTarget& target, std::string_view event,
                                 const json::value& payload) {
  return deliver(Audience::of_target(target), event, payload);
}

Expected<void> EventBus::emit_to_window(std::string_view window_label, std::string_view event,
                                        const json::value& payload) {
  return deliver(Audience::of_window(window_label), event, payload);
}

Expected<void> EventBus::emit_to_webview(std::string_view webview_label, std::string_view event,
                                         const json::value& payload) {
  return deliver(Audience::of_webview(webview_label), event, payload);
}

Expected<void> EventBus::deliver(const Audience& audience, std::string_view event,
                                 const json::value& payload) {
  if (auto valid = check_event_name(event); !valid) {
    return valid;
  }
  // Name and payload are both checked before anything is sent, so a bad one reaches no listener at
  // all.
  auto payload_json = encode_payload(payload);
  if (!payload_json) {
    return fail(std::move(payload_json).error());
  }
  const std::optional<std::vector<std::string>> live = sink_.live_webviews();

  // Sharing ownership keeps a listener alive if unlisten_native removes it once the lock is
  // released; that listener may still be called for this emit.
  std::vector<std::pair<EventId, std::shared_ptr<const NativeListener>>> natives;
  {
    std::lock_guard lock(mutex_);
    auto deliver_in = [&](const std::string& webview_label,
                          const EventSets& sets) -> Expected<void> {
      const auto set = sets.find(event);
      if (set == sets.end()) {
        return {};
      }
      std::vector<EventId> ids;
      for (const PageListener& listener : set->second) {
        if (audience.reaches(listener.target)) {
          ids.push_back(listener.id);
        }
      }
      const auto document = documents_.find(webview_label);
      // The script is requested even when the audience reaches none of the set's listeners and
      // `ids` is empty. Document 0 stands for a web view whose document the bus was never told of.
      return sink_.run_script(webview_label, document != documents_.end() ? document->second : 0,
                              delivery_script(event, *payload_json, ids));
    };
    // With a list of live web views, registry entries for other labels are skipped but stay
    // registered; without one, every web view in the registry is tried.
    if (live) {
      for (const std::string& label : *live) {
        const auto sets = page_listeners_.find(label);
        if (sets == page_listeners_.end()) {
          continue;
        }
        if (auto delivered = deliver_in(label, sets->second); !delivered) {
          return delivered;
        }
      }
    } else {
      for (const auto& [label, sets] : page_listeners_) {
        if (auto delivered = deliver_in(label, sets); !delivered) {
          return delivered;
        }
      }
    }
    for (const auto& [id, entry] : native_listeners_) {
      if (entry.event == event && audience.reaches(entry.target)) {
        natives.emplace_back(id, entry.listener);
      }
    }
  }
  // The calls go in ascending id order, as the map was walked. The payload text is a local of this
  // function, so a listener that needs it later must copy it.
  for (const auto& [id, listener] : natives) {
    (*listener)(NativeEvent{event, *payload_json, id});
  }
  return {};
}

Expected<EventId> EventBus::listen_native(std::string_view event, NativeListener listener,
                                          const EventTarget& target) {
  if (auto valid = check_event_name(event); !valid) {
    return fail(std::move(valid).error());
  }
  const EventId id = next_id();
  std::lock_guard lock(mutex_);
  // The listener is held through a shared pointer so that deliver() can take it out of the lock
  // without copying the function.
  native_listeners_.emplace(
      id, NativeEntry{std::string(event), target,
                      std::make_shared<const NativeListener>(std::move(listener))});
  return id;
}

void EventBus::unlisten_native(EventId id) {
  std::lock_guard lock(mutex_);
  native_listeners_.erase(id);
}

bool EventBus::has_window_listener(std::string_view window_label, std::string_view event) const {
  std::lock_guard lock(mutex_);
  for (const auto& [webview_label, sets] : page_listeners_) {
    const auto set = sets.find(event);
    if (set == sets.end()) {
      continue;
    }
    for (const PageListener& listener : set->second) {
      // The target's label decides, not the web view the listener lives in: a page in web view
      // "side" listening at Window "main" counts for "main".
      const EventTargetKind kind = listener.target.kind;
      if ((kind == EventTargetKind::window || kind == EventTargetKind::webview_window) &&
          listener.target.label == window_label) {
        return true;
      }
    }
  }
  return false;
}

std::size_t EventBus::page_listener_count() const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const auto& [label, events] : page_listeners_) {
    for (const auto& [event, listeners] : events) {
      // Counts registrations, not pages: one page listening to two events adds 2.
      count += listeners.size();
    }
  }
  return count;
}

std::size_t EventBus::native_listener_count() const {
  std::lock_guard lock(mutex_);
  return native_listeners_.size();
}

}  // namespace quarnel::bridge
