#pragma once
// Channels: a command sends several values to the page over time, each delivered to one page
// callback with its index; values too large for a script wait in the ChannelDataQueue until the
// page fetches them with the channel module's fetch command.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <boost/json/value.hpp>

#include "base/expected.h"
#include "base/json/decode.h"
#include "bridge/bridge_response.h"
#include "bridge/responder.h"
#include "platform/http.h"
#include "platform/secure_random.h"

namespace quarnel::bridge {

// Values this large or larger are fetched by the page instead of written into a script.
inline constexpr std::size_t kInlineChannelJsonLimit = 8192;
inline constexpr std::size_t kInlineChannelBytesLimit = 1024;

// The argument naming a page callback: the string "__CHANNEL__:" followed by an unsigned 32-bit
// decimal number (optional "+", digits, at most 4294967295).
struct ChannelRef {
  CallbackId id = 0;
  friend bool operator==(const ChannelRef&, const ChannelRef&) = default;
};

// Fails with "invalid channel value `<value>`, expected a string in the `__CHANNEL__:ID`
// format"; <value> is the string received, or the JSON text of a value that is no string.
Expected<ChannelRef> parse_channel_ref(const boost::json::value& value);
// As a command argument: arg<ChannelRef>(body, command, key).
inline Expected<ChannelRef> decode(const boost::json::value& value, typed_json::As<ChannelRef>) {
  return parse_channel_ref(value);
}

// A queued value, answered as it was stored.
using ChannelValue = std::variant<JsonText, RawBytes>;

// One per application. Data ids are drawn at random from the whole unsigned 32-bit range, never
// one still queued: a page cannot fetch a value it was not told about by guessing its id.
class ChannelDataQueue {
 public:
  // Ids from the operating system's secure random source.
  ChannelDataQueue();
  explicit ChannelDataQueue(platform::RandomSource& random);

  // Stores `value` under a fresh data id and returns the id; fails (storing nothing) when the
  // random source does.
  Expected<std::uint32_t> push(ChannelValue value);
  // Removes and returns the value under `id`, nullopt when there is none.
  std::optional<ChannelValue> take(std::uint32_t id);
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::uint32_t, ChannelValue> values_;
  platform::RandomSource& random_;
};

// The fetch command's answer: reads "Halyx-Channel-Id" from the request headers, takes the
// value out of the queue and answers with it; "missing channel id header" when the header is
// absent or not an unsigned 32-bit decimal number, "data not found" when nothing is queued under
// the id.
BridgeResponse fetch(ChannelDataQueue& queue, const platform::HttpHeaders& headers);

// The native end of one channel, bound to the web view that created it. Values may be sent
// from any thread; each takes the next index from an atomic counter starting at 0.
//
// Closing sends "{ end: true, index: <values sent> }" once. A channel that is destroyed without
// having been closed closes itself, since the page would otherwise wait for the end marker
// forever; a command that wants to keep the page's callback alive keeps the channel.
class Channel {
 public:
  Channel(ChannelRef ref, ScriptEvaluator evaluate, std::shared_ptr<ChannelDataQueue> queue);
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  ~Channel();

  CallbackId id() const { return id_; }

  // JSON text shorter than kInlineChannelJsonLimit bytes goes into the script as is; longer text
  // is queued and fetched. The text is not checked here; it must be valid JSON.
  // Fails with "channel is closed" after close().
  Expected<void> send_json(std::string json_text);
  Expected<void> send(const boost::json::value& value);
  // Fewer than kInlineChannelBytesLimit bytes go in as a Uint8Array; more are queued and fetched.
  Expected<void> send_bytes(std::span<const std::uint8_t> bytes);

  // Sends the end marker; later calls do nothing.
  void close();

 private:
  // The next index, or nullopt once closed.
  std::optional<std::uint32_t> next_index();
  void run(CallbackId id, std::string_view value);
  Expected<void> fetch_later(ChannelValue value, std::uint32_t index);

  const CallbackId id_;
  const ScriptEvaluator evaluate_;
  const std::shared_ptr<ChannelDataQueue> queue_;
  // The values sent in the low 32 bits (wrapping), kClosed once closed: one word, so that no
  // value can take an index after the end marker has been sent.
  static constexpr std::uint64_t kClosed = std::uint64_t{1} << 63;
  std::atomic<std::uint64_t> state_{0};
};

}  // namespace quarnel::bridge
