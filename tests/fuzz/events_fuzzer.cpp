// Events from the page: the arguments of listen, unlisten, emit and emit_to read by the event
// commands' readers (commands/event_args.h), then carried out on an event bus whose web views
// record the scripts they are sent. Checks that an accepted event name can sit between single
// quotes in a script (no quote, backslash, white space or line terminator), that an accepted
// target reads back from its JSON form as itself, and that every emit reaches exactly the page
// listeners that a model of the bus's audience table names, web view by web view.
//
// Input layout: calls until the input ends (at most 32), each a selector byte (bits 0-1: listen,
// unlisten, emit, emit_to; bits 2-3: the calling web view, "main", "other" or one that is gone)
// and the body text (a FuzzedDataProvider random-length string; text that is not JSON is sent as
// bytes).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/parse.hpp>

#include "bridge/bridge_request.h"
#include "bridge/event_bus.h"
#include "bridge/invocation.h"
#include "bridge/json_body.h"
#include "commands/event_args.h"

namespace {

namespace json = boost::json;
using namespace quarnel;
using bridge::EventId;
using bridge::EventTarget;
using bridge::EventTargetKind;

constexpr int kMaxCalls = 32;
constexpr std::string_view kWebviews[] = {"main", "other", "gone", "main"};

[[noreturn]] void fault(const std::string& what) {
  std::fprintf(stderr, "events: %s\n", what.c_str());
  std::abort();
}

// Web views that record their scripts; "gone" refuses them.
class RecordingViews final : public bridge::ScriptSink {
 public:
  Expected<void> run_script(std::string_view webview_label, platform::DocumentId,
                            std::string script) override {
    if (webview_label == "gone") {
      return fail("webview not found");
    }
    scripts.emplace_back(std::string(webview_label), std::move(script));
    return {};
  }
  std::vector<std::pair<std::string, std::string>> scripts;
};

struct Listener {
  std::string webview;
  std::string event;
  EventTarget target;
  EventId id;
};

// Who hears an emit: a listener targeted at Any hears all; an emit to everybody (or to Any)
// reaches all; App reaches App; AnyLabel L every listener labelled L; Window, Webview and
// WebviewWindow L their own kind labelled L and AnyLabel L.
bool hears(const Listener& listener, const EventTarget* to) {
  const EventTarget& mine = listener.target;
  if (to == nullptr || to->kind == EventTargetKind::any || mine.kind == EventTargetKind::any) {
    return true;
  }
  switch (to->kind) {
    case EventTargetKind::app:
      return mine.kind == EventTargetKind::app;
    case EventTargetKind::any_label:
      return bridge::kind_has_label(mine.kind) && mine.label == to->label;
    default:
      return (mine.kind == to->kind || mine.kind == EventTargetKind::any_label) &&
             mine.label == to->label;
  }
}

void check_name(const bridge::EventName& name) {
  const std::string& text = name.text();
  for (std::string_view unsafe :
       {"'", "\\", " ", "\t", "\n", "\r", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
    if (text.find(unsafe) != std::string::npos) {
      fault("an accepted event name holds a byte sequence unsafe between quotes: " + text);
    }
  }
}

void check_target(const EventTarget& target) {
  auto again = bridge::parse_event_target(bridge::to_json(target));
  if (!again || !(*again == target)) {
    fault("an accepted target does not read back as itself: " + bridge::to_json_text(target));
  }
}

// The ids at the end of a delivery script: "...}, [1,2,3]) })()".
std::vector<EventId> delivered_ids(const std::string& script) {
  const std::size_t open = script.rfind('[');
  const std::size_t close = script.rfind(']');
  if (open == std::string::npos || close == std::string::npos || close < open) {
    fault("a delivery script without its ids: " + script);
  }
  std::vector<EventId> ids;
  boost::system::error_code ec;
  const json::value parsed = json::parse(script.substr(open, close - open + 1), ec);
  if (ec || !parsed.is_array()) {
    fault("a delivery script with unreadable ids: " + script);
  }
  for (const json::value& id : parsed.get_array()) {
    ids.push_back(static_cast<EventId>(id.to_number<std::uint64_t>()));
  }
  return ids;
}

// The scripts an emit sent, against the model's listeners of `event` web view by web view.
void check_delivery(const std::vector<Listener>& listeners, std::string_view event,
                    const EventTarget* to,
                    const std::vector<std::pair<std::string, std::string>>& scripts) {
  std::map<std::string, std::vector<EventId>> expected;
  for (const Listener& listener : listeners) {
    if (listener.event != event) {
      continue;
    }
    auto& ids = expected[listener.webview];
    if (hears(listener, to)) {
      ids.push_back(listener.id);
    }
  }
  std::map<std::string, std::vector<EventId>> got;
  for (const auto& [webview, script] : scripts) {
    if (got.contains(webview)) {
      fault("one emit sent two scripts to " + webview);
    }
    got[webview] = delivered_ids(script);
  }
  for (auto& [webview, ids] : expected) {
    std::sort(ids.begin(), ids.end());
  }
  for (auto& [webview, ids] : got) {
    std::sort(ids.begin(), ids.end());
  }
  if (got != expected) {
    fault("an emit of " + std::string(event) + " reached other listeners than the table names");
  }
}

bridge::Invocation call_of(std::string command, std::string_view webview, std::string text) {
  bridge::Invocation call;
  json::parse_options options;
  options.max_depth = bridge::kMaxPageJsonDepth;
  auto parsed = bridge::parse_json_body(text, options, {});
  if (parsed) {
    call.request.body = std::move(parsed->value);
  } else {
    call.request.body = std::vector<std::uint8_t>(text.begin(), text.end());
  }
  call.command = std::move(command);
  call.webview_label = std::string(webview);
  return call;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  RecordingViews views;
  bridge::EventBus bus(views);
  std::vector<Listener> listeners;

  for (int n = 0; n < kMaxCalls && input.remaining_bytes() > 0; ++n) {
    const auto selector = input.ConsumeIntegral<std::uint8_t>();
    const std::string_view webview = kWebviews[(selector >> 2) & 3];
    std::string text = input.ConsumeRandomLengthString(4096);
    views.scripts.clear();
    switch (selector & 3) {
      case 0: {
        const bridge::Invocation call = call_of("listen", webview, std::move(text));
        auto args = commands::read_args<commands::ListenArgs>(call);
        if (!args) {
          break;
        }
        check_name(args->event.value);
        check_target(args->target.value);
        auto id =
            bus.listen(webview, 0, args->event.value, args->target.value, args->handler.value);
        if (id) {
          listeners.push_back(
              {std::string(webview), args->event.value.text(), args->target.value, *id});
        } else if (webview != "gone") {
          fault("listen failed in a web view that exists: " + id.error());
        }
        break;
      }
      case 1: {
        const bridge::Invocation call = call_of("unlisten", webview, std::move(text));
        auto args = commands::read_args<commands::UnlistenArgs>(call);
        if (!args) {
          break;
        }
        check_name(args->event.value);
        bus.unlisten(args->event.value.text(), args->id.value);
        std::erase_if(listeners, [&](const Listener& listener) {
          return listener.event == args->event.value.text() && listener.id == args->id.value;
        });
        break;
      }
      case 2: {
        const bridge::Invocation call = call_of("emit", webview, std::move(text));
        auto args = commands::read_args<commands::EmitArgs>(call);
        if (!args) {
          break;
        }
        check_name(args->event.value);
        if (bus.emit(args->event.value.text(), args->payload.value.value_or(nullptr))) {
          check_delivery(listeners, args->event.value.text(), nullptr, views.scripts);
        } else if (!views.scripts.empty()) {
          fault("a failed emit sent scripts");
        }
        break;
      }
      default: {
        const bridge::Invocation call = call_of("emit_to", webview, std::move(text));
        auto args = commands::read_args<commands::EmitToArgs>(call);
        if (!args) {
          break;
        }
        check_name(args->event.value);
        check_target(args->target.value);
        if (bus.emit_to(args->target.value, args->event.value.text(),
                        args->payload.value.value_or(nullptr))) {
          check_delivery(listeners, args->event.value.text(), &args->target.value, views.scripts);
        } else if (!views.scripts.empty()) {
          fault("a failed emit sent scripts");
        }
        break;
      }
    }
  }
  return 0;
}
