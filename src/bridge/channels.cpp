/*
 * Turns each value a command sends into a script that calls one page callback with the value and
 * its index. A send first takes an index from the atomic state word, then writes the value into
 * the script or, from the inline limit upwards, stores it in the shared queue and runs a script
 * that makes the page ask for it by data id. fetch() answers that request and removes the value.
 * Closing sets a bit in the same word, which makes later sends fail, and reports the count as the
 * end marker.
 */
#include "bridge/channels.h"

#include <charconv>

#include <boost/json/serialize.hpp>

#include "base/text/script_slots.h"
#include "bridge/bridge_response.h"
#include "bridge/protocol.h"
#include "embedded_scripts.h"

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

using protocol::kChannelArgPrefix;

// Ten characters hold the largest 32-bit number, 4294967295, so to_chars cannot run out of room
// and its error code needs no check.
void append_number(std::string& out, std::uint32_t number) {
  char digits[10];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

}  // namespace

// With the prefix `__CHANNEL__:`, the string "__CHANNEL__:7" gives id 7. A value that is no
// string, lacks the prefix or has no valid number after it falls through to the one failure below.
Expected<ChannelRef> parse_channel_ref(const json::value& value) {
  if (const json::string* text = value.if_string()) {
    const std::string_view view(text->data(), text->size());
    if (view.starts_with(kChannelArgPrefix)) {
      if (const auto id = parse_u32_decimal(view.substr(kChannelArgPrefix.size()))) {
        return ChannelRef{*id};
      }
    }
  }
  // A string is shown as received, since serializing it would add quotes and escapes.
  const std::string shown =
      value.is_string() ? std::string(value.get_string()) : json::serialize(value);
  return fail("invalid channel value `" + shown + "`, expected a string in the `" +
              std::string(kChannelArgPrefix) + "ID` format");
}

// ---- Queue ----------------------------------------------------------------------------------

ChannelDataQueue::ChannelDataQueue() : ChannelDataQueue(platform::system_random()) {}

// Only a reference is kept, so `random` must outlive the queue.
ChannelDataQueue::ChannelDataQueue(platform::RandomSource& random) : random_(random) {}

Expected<std::uint32_t> ChannelDataQueue::push(ChannelValue value) {
  std::lock_guard lock(mutex_);
  while (true) {
    std::array<std::uint8_t, 4> bytes{};
    if (auto drawn = random_.fill(bytes); !drawn) {
      return fail("no random data id for a channel value: " + drawn.error());
    }
    // The first byte is the highest: 0, 0, 1, 2 gives 258.
    const std::uint32_t id = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                             (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
    if (values_.emplace(id, std::move(value)).second) {
      return id;
    }
  }
}

// Taking removes the value, so a second request for the same id finds nothing.
std::optional<ChannelValue> ChannelDataQueue::take(std::uint32_t id) {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(id);
  if (found == values_.end()) {
    return std::nullopt;
  }
  // Moved out first, because erase() destroys the element and invalidates `found`.
  ChannelValue value = std::move(found->second);
  values_.erase(found);
  return value;
}

std::size_t ChannelDataQueue::size() const {
  std::lock_guard lock(mutex_);
  return values_.size();
}

BridgeResponse fetch(ChannelDataQueue& queue, const platform::HttpHeaders& headers) {
  const auto header = headers.find(protocol::kChannelIdHeader);
  // An absent header and an unreadable number both end as nullopt and share one answer.
  const auto id = header ? parse_u32_decimal(*header) : std::nullopt;
  if (!id) {
    return BridgeResponse::error_message("missing channel id header");
  }
  auto value = queue.take(*id);
  if (!value) {
    return BridgeResponse::error_message("data not found");
  }
  if (auto* text = std::get_if<JsonText>(&*value)) {
    return {std::move(*text)};
  }
  return {std::move(std::get<RawBytes>(*value))};
}

// ---- Channel --------------------------------------------------------------------------------

Channel::Channel(ChannelRef ref, ScriptEvaluator evaluate, std::shared_ptr<ChannelDataQueue> queue)
    : id_(ref.id), evaluate_(std::move(evaluate)), queue_(std::move(queue)) {}

// The members are still alive while the destructor body runs, so close() can use the evaluator.
Channel::~Channel() {
  close();
}

// Returns the count before the increment, so the first index is 0. A compare-and-swap loop is used
// because a plain add would carry into the upper bits: after 4294967295 the mask brings the count
// back to 0. A failed exchange reloads `state`, so a close() that came in between is noticed on
// the next turn.
std::optional<std::uint32_t> Channel::next_index() {
  std::uint64_t state = state_.load(std::memory_order_relaxed);
  while (true) {
    if (state & kClosed) {
      return std::nullopt;
    }
    const std::uint64_t next = (state + 1) & 0xFFFF'FFFFu;
    if (state_.compare_exchange_weak(state, next, std::memory_order_acq_rel)) {
      return static_cast<std::uint32_t>(state);
    }
  }
}

// `value` is pasted in as script source without escaping, so callers must pass a complete
// JavaScript expression. The 10 in the reservation is the longest callback id.
void Channel::run(CallbackId id, std::string_view value) {
  if (!evaluate_) {
    return;
  }
  const CallbackCall& call = callback_call();
  std::string script;
  script.reserve(call.opening.size() + 10 + call.between.size() + value.size() + call.close.size());
  script.append(call.opening);
  append_number(script, id);
  script.append(call.between);
  script.append(value);
  script.append(call.close);
  evaluate_(std::move(script));
}

Expected<void> Channel::fetch_later(ChannelValue value, std::uint32_t index) {
  // Stored before the script runs, since the page may ask for the id as soon as it does.
  const auto pushed = queue_->push(std::move(value));
  if (!pushed) {
    return fail(pushed.error());
  }
  const std::uint32_t data_id = *pushed;
  if (!evaluate_) {
    return {};
  }
  // The data id goes in as a quoted string, the callback id and the index as bare numbers.
  std::string data_text = "'";
  append_number(data_text, data_id);
  data_text.push_back('\'');
  std::string callback_text;
  append_number(callback_text, id_);
  std::string index_text;
  append_number(index_text, index);
  std::string script = text::fill_script_slots(
      text::script_body(embedded::channel_fetch),
      {{"INTERNALS", protocol::kInternalsGlobal},
       {"FETCH_COMMAND", text::single_quoted(protocol::kFetchChannelCommand)},
       {"CHANNEL_ID_HEADER", text::single_quoted(protocol::kChannelIdHeader)},
       {"DATA_ID", data_text},
       {"CALLBACK_ID", callback_text},
       {"INDEX", index_text}});
  evaluate_(std::move(script));
  return {};
}

// The index is taken before the size is looked at, so inline and fetched values share one
// numbering. No lock is held while scripts run, so sends from several threads may reach the page
// out of order; the index tells their order. A text of 8191 bytes is still inline, one of 8192 is
// queued.
Expected<void> Channel::send_json(std::string json_text) {
  const auto index = next_index();
  if (!index) {
    return fail("channel is closed");
  }
  if (json_text.size() >= kInlineChannelJsonLimit) {
    return fetch_later(JsonText{std::move(json_text)}, *index);
  }
  std::string value = "{ message: ";
  value.append(json_text);
  value.append(", index: ");
  append_number(value, *index);
  value.append(" }");
  run(id_, value);
  return {};
}

Expected<void> Channel::send(const json::value& value) {
  return send_json(json::serialize(value));
}

Expected<void> Channel::send_bytes(std::span<const std::uint8_t> bytes) {
  const auto index = next_index();
  if (!index) {
    return fail("channel is closed");
  }
  if (bytes.size() >= kInlineChannelBytesLimit) {
    // Copied, because the span is only borrowed and the page fetches the value after this call.
    return fetch_later(RawBytes{std::vector<std::uint8_t>(bytes.begin(), bytes.end())}, *index);
  }
  // `.buffer` hands the callback an ArrayBuffer rather than the typed array.
  std::string value = "{ message: new Uint8Array(";
  append_byte_array(value, bytes);
  value.append(").buffer, index: ");
  append_number(value, *index);
  value.append(" }");
  run(id_, value);
  return {};
}

// fetch_or returns the earlier word, so of several callers only the one that found the bit clear
// sends the marker. After three sends the marker carries index 3. A send that already has its
// index may still run its script after the marker; the count includes it.
void Channel::close() {
  const std::uint64_t before = state_.fetch_or(kClosed, std::memory_order_acq_rel);
  if (before & kClosed) {
    return;
  }
  std::string value = "{ end: true, index: ";
  append_number(value, static_cast<std::uint32_t>(before));
  value.append(" }");
  run(id_, value);
}

}  // namespace quarnel::bridge
