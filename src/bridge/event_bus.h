#pragma once
// The application's event bus: page listeners registered by the event commands, listeners
// registered by native code, and delivery of events to both.
//
// Page listeners live in two registries kept in step: the page's own (a global object in the
// document, built by the registration script) and the native one here (web-view label -> event
// name -> set of (target, id)). Delivering an event runs one script per web view, naming the ids
// of that web view's listeners that the emit reaches; the page's dispatch function calls them.
//
// Who hears an emit, by the listener's target (a listener targeted at Any hears every emit):
//   emit to everybody (or to Any)    every listener
//   emit to AnyLabel L               AnyLabel L, Window L, Webview L, WebviewWindow L
//   emit to App                      App
//   emit to Window L                 AnyLabel L, Window L
//   emit to Webview L                AnyLabel L, Webview L
//   emit to WebviewWindow L          AnyLabel L, WebviewWindow L
//   emit to one window W             Window W, WebviewWindow W
//   emit to one web view V           Webview V, WebviewWindow V
//
// Scripts go to the web views through a ScriptSink (script_sink.h), which the owner of the web
// views implements.
//
// A page listener belongs to the document that registered it. The owner of the web views tells
// the bus of every document that commits (begin_document); the listeners of the document it
// replaced end there, page and native registries alike, so they neither hear events nor keep a
// window open. A listen from a document that is no longer showing registers nothing. Every
// script goes to the web view for its current document only.
//
// Threads: every member may be called from any thread. One lock guards the registry; it is held
// while the ids are collected and the scripts requested (and, for listen, while the
// registration script is requested and the entry added), so that the scripts reach each web
// view in registry order. The sink runs scripts under that lock: it must not call back into the
// bus, and from a worker thread it must hand the script over without waiting for the main thread
// (the main thread may itself be waiting for the lock to emit). The sink lists the live web
// views before the lock is taken. Native listeners are called after the lock has been released,
// on the emitting thread, and may use the bus.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "base/expected.h"
#include "bridge/bridge_request.h"
#include "bridge/event_name.h"
#include "bridge/event_target.h"
#include "bridge/script_sink.h"

namespace quarnel::bridge {

// Names one listener; unique across web views and native code for the whole run.
using EventId = std::uint32_t;

// The registration script, scripts/event_listen.js (the registry is the page global
// protocol::kListenersObjectName): creates the page registry and the event's object when missing
// (both without prototype, read-only, non-enumerable, non-configurable) and stores
// {target, handlerId} under `id` (read-only, non-enumerable, configurable). `event` must obey
// the event-name rule.
std::string listen_script(std::string_view event, const EventTarget& target, EventId id,
                          CallbackId handler);

// The delivery script, scripts/event_delivery.js: calls the page's dispatch function
// (protocol::kListenersFunctionName) with {event, payload} and the ids of the listeners reached.
// `event` must obey the event-name rule and `payload_json` be JSON text.
std::string delivery_script(std::string_view event, std::string_view payload_json,
                            std::span<const EventId> ids);

// The payload as JSON text. Fails for numbers that JSON cannot represent (NaN, infinities).
Expected<std::string> encode_payload(const boost::json::value& payload);

// What a native listener is called with.
struct NativeEvent {
  std::string_view name;
  std::string_view payload_json;  // "null" when the emitter gave no payload
  EventId id;                     // the listener's own id
};
using NativeListener = std::function<void(const NativeEvent&)>;

class EventBus {
 public:
  // `sink` must outlive the bus.
  explicit EventBus(ScriptSink& sink);
  EventBus(const EventBus&) = delete;
  EventBus& operator=(const EventBus&) = delete;

  // ---- Page listeners (the event commands) ----

  // Takes the next id, runs the registration script in `webview_label` and, once the script was
  // requested, registers (target, id) for that web view. A script that cannot be run fails the
  // call with the sink's error and registers nothing (the id stays used). When the bus was told
  // of a document for the web view and `document` is another one (the caller has been
  // replaced), nothing is run or registered and the id is answered all the same.
  Expected<EventId> listen(std::string_view webview_label, platform::DocumentId document,
                           const EventName& event, const EventTarget& target, CallbackId handler);
  // Document `document` now shows in `webview_label`: the page listeners registered there
  // before end.
  void begin_document(std::string_view webview_label, platform::DocumentId document);
  // Removes the page listener `id` of `event` in every web view; unknown ids are ignored.
  void unlisten(std::string_view event, EventId id);

  // ---- Emitting ----
  // Each fails with "only alphanumeric, '-', '/', ':', '_' permitted for event names: <name>"
  // for a name that breaks the rule, with encode_payload's error, or with the sink's error of
  // the first web view whose delivery script could not be run; delivery stops there, and native
  // listeners are then not called. A null payload is delivered as null.

  // To every listener of the name ("emit", and emit_to Any).
  Expected<void> emit(std::string_view event, const boost::json::value& payload = nullptr);
  // To the listeners that `target` reaches ("emit_to").
  Expected<void> emit_to(const EventTarget& target, std::string_view event,
                         const boost::json::value& payload = nullptr);
  // To one window's listeners: Window or WebviewWindow with its label (the shell's window
  // events: resize, move, close-requested, destroyed, focus, blur, scale-change,
  // theme-changed, drag events over a window that is not a web-view window).
  Expected<void> emit_to_window(std::string_view window_label, std::string_view event,
                                const boost::json::value& payload = nullptr);
  // To one web view's listeners: Webview or WebviewWindow with its label (drag events over a
  // web view that is not its window's whole content).
  Expected<void> emit_to_webview(std::string_view webview_label, std::string_view event,
                                 const boost::json::value& payload = nullptr);

  // ---- Native listeners ----

  // Registers `listener` for `event` with `target` as its filter, under an id from the same
  // counter as page listeners. It is called on the emitting thread, after the page deliveries
  // of an emit that reaches it. Fails with the event-name error for a bad name.
  Expected<EventId> listen_native(std::string_view event, NativeListener listener,
                                  const EventTarget& target = EventTarget::any());
  void unlisten_native(EventId id);

  // ---- Questions ----

  // Whether any web view has a page listener for `event` targeted at Window or WebviewWindow
  // with `window_label` (Any and AnyLabel listeners do not count).
  // The shell keeps a window open on a close request that its pages listen for this way.
  bool has_window_listener(std::string_view window_label, std::string_view event) const;
  // How many page listeners are registered, in every web view, and how many native ones.
  std::size_t page_listener_count() const;
  std::size_t native_listener_count() const;

 private:
  struct PageListener {
    EventTarget target;
    EventId id;
    friend auto operator<=>(const PageListener& a, const PageListener& b) { return a.id <=> b.id; }
    friend bool operator==(const PageListener& a, const PageListener& b) { return a.id == b.id; }
  };
  using ListenerSet = std::set<PageListener>;
  using EventSets = std::map<std::string, ListenerSet, std::less<>>;

  struct NativeEntry {
    std::string event;
    EventTarget target;
    std::shared_ptr<const NativeListener> listener;
  };

  class Audience;
  Expected<void> deliver(const Audience& audience, std::string_view event,
                         const boost::json::value& payload);

  EventId next_id() { return next_id_.fetch_add(1, std::memory_order_relaxed); }

  ScriptSink& sink_;
  std::atomic<EventId> next_id_{0};

  mutable std::mutex mutex_;
  std::map<std::string, EventSets, std::less<>> page_listeners_;  // by web-view label
  // The document showing in each web view, as far as the bus was told.
  std::map<std::string, platform::DocumentId, std::less<>> documents_;
  std::map<EventId, NativeEntry> native_listeners_;
};

}  // namespace quarnel::bridge
