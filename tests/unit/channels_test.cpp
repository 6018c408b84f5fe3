// Channel references, the channel data queue, channel value scripts and the fetch answer.
#include "bridge/channels.h"
#include "bridge/command_args.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/json/parse.hpp>

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

// Hands out the given ids, one draw each, as big-endian bytes; fails once they are used up.
class ScriptedIds final : public platform::RandomSource {
 public:
  explicit ScriptedIds(std::vector<std::uint32_t> ids) : ids_(std::move(ids)) {}
  Expected<void> fill(std::span<std::uint8_t> out) override {
    // A draw is exactly four bytes, one 32-bit id. A request of any other size fails with the same
    // text as a used-up list, so a queue that drew more or fewer bytes would break these tests at
    // its first push.
    if (next_ == ids_.size() || out.size() != 4) {
      return fail("no more random bytes");
    }
    const std::uint32_t id = ids_[next_++];
    // The queue has to put the bytes together in this same order, since the tests expect the
    // scripted ids back unchanged: 0xDEADBEEF goes out as DE, AD, BE, EF.
    out[0] = static_cast<std::uint8_t>(id >> 24);
    out[1] = static_cast<std::uint8_t>(id >> 16);
    out[2] = static_cast<std::uint8_t>(id >> 8);
    out[3] = static_cast<std::uint8_t>(id);
    return {};
  }

 private:
  std::vector<std::uint32_t> ids_;
  std::size_t next_ = 0;
};

TEST(ChannelRef, ReadsTheChannelFormatOnly) {
  struct Case {
    const char* json_text;
    std::optional<CallbackId> id;
    // Read only when `id` is empty. A refused case must set it, because building a std::string
    // from a null pointer is undefined.
    const char* shown;  // <value> of the failure text
  };
  // The id must fit 32 unsigned bits, so 4294967295 is read and 4294967296 is refused. A leading
  // plus is accepted, a minus, an empty id or trailing text is not, and the prefix is matched with
  // its case. The string "5" and the number 5 give the same failure text, because a string is
  // shown without its quotes.
  const Case cases[] = {
      {R"("__CHANNEL__:5")", 5u, nullptr},
      {R"("__CHANNEL__:+5")", 5u, nullptr},
      {R"("__CHANNEL__:4294967295")", UINT32_MAX, nullptr},
      {R"("__CHANNEL__:4294967296")", std::nullopt, "__CHANNEL__:4294967296"},
      {R"("__CHANNEL__:-1")", std::nullopt, "__CHANNEL__:-1"},
      {R"("__CHANNEL__:")", std::nullopt, "__CHANNEL__:"},
      {R"("__CHANNEL__:5x")", std::nullopt, "__CHANNEL__:5x"},
      {R"("__channel__:5")", std::nullopt, "__channel__:5"},
      {R"("5")", std::nullopt, "5"},
      {"5", std::nullopt, "5"},
      {"null", std::nullopt, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json_text);
    const auto ref = parse_channel_ref(json::parse(c.json_text));
    if (c.id) {
      // The assertion ends the test on a failed read, so `ref->id` below is reached only with a
      // value present.
      ASSERT_TRUE(ref) << ref.error();
      EXPECT_EQ(ref->id, *c.id);
    } else {
      ASSERT_FALSE(ref);
      EXPECT_EQ(ref.error(), "invalid channel value `" + std::string(c.shown) +
                                 "`, expected a string in the `__CHANNEL__:ID` format");
    }
  }
}

TEST(ChannelRef, IsACommandArgument) {
  const RequestBody body = json::parse(R"({"handler":"__CHANNEL__:9","bad":"x"})");
  // A channel reference is read through the same template as the built-in types. On failure its
  // own message follows the common `invalid args` prefix, as the second half of this test spells
  // out.
  EXPECT_EQ(arg<ChannelRef>(body, "new", "handler").value(), ChannelRef{9});
  const auto bad = arg<ChannelRef>(body, "new", "bad");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(),
            "invalid args `bad` for command `new`: invalid channel value `x`, expected a string in "
            "the `__CHANNEL__:ID` format");
}

TEST(ChannelDataQueue, DrawsEachIdAtRandomNeverOneStillQueuedAndGivesEachValueOnce) {
  // The second draw hits the first id, still queued, and is drawn again.
  ScriptedIds random({0xDEADBEEF, 0xDEADBEEF, 7, 0xDEADBEEF});
  // Declared after `random`, so the queue is destroyed before the source it was given.
  ChannelDataQueue queue(random);
  EXPECT_EQ(queue.push(JsonText{"1"}).value(), 0xDEADBEEFu);
  // This push uses up two draws: 0xDEADBEEF is refused because the first value still holds it,
  // then 7 is free.
  EXPECT_EQ(queue.push(RawBytes{{7}}).value(), 7u);
  EXPECT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue.take(7), ChannelValue(RawBytes{{7}}));
  // The first take removed the value, so the same id now finds nothing. An unknown id, like 0
  // below, gives the same empty result instead of an error.
  EXPECT_EQ(queue.take(7), std::nullopt);
  EXPECT_EQ(queue.take(0xDEADBEEF), ChannelValue(JsonText{"1"}));
  EXPECT_EQ(queue.take(0), std::nullopt);
  EXPECT_EQ(queue.size(), 0u);
  // Taken, the id may come again.
  EXPECT_EQ(queue.push(JsonText{"2"}).value(), 0xDEADBEEFu);
  // Without random bytes nothing is stored, and the channel says so.
  const auto failed = queue.push(JsonText{"3"});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "no random data id for a channel value: no more random bytes");
  // The one value left is "2"; the failed push neither stored its value nor disturbed the one
  // already there.
  EXPECT_EQ(queue.size(), 1u);
  // The queue lives on the stack, so the shared pointer gets a deleter that does nothing; the
  // default one would delete a local object.
  Channel channel(
      ChannelRef{1}, [](std::string) {},
      std::shared_ptr<ChannelDataQueue>(&queue, [](ChannelDataQueue*) {}));
  // The size matters: 4096 bytes is past the inline limit, so the value must go through the queue
  // and needs an id. A short value would go inline and succeed without random bytes.
  const auto sent = channel.send_bytes(std::vector<std::uint8_t>(4096, 1));
  ASSERT_FALSE(sent);
  EXPECT_EQ(sent.error(), failed.error());
}

TEST(ChannelDataQueue, IdsFromTheSystemDoNotCountUp) {
  ChannelDataQueue queue;
  std::set<std::uint32_t> ids;
  std::uint32_t counted = 0;
  std::optional<std::uint32_t> previous;
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t id = queue.push(JsonText{"1"}).value();
    ids.insert(id);
    // `previous` is tested first, so the first round never reads an empty optional. The sum counts
    // ids that are exactly one above the id before them; a plain counter would score 63 in 64
    // pushes.
    counted += previous && id == *previous + 1 ? 1 : 0;
    previous = id;
  }
  // Nothing is taken during the loop, so all ids are still queued and must differ.
  EXPECT_EQ(ids.size(), 64u);
  // Two random 32-bit ids follow each other by chance about once in four billion pairs, so the
  // bound leaves ample room while a counter still fails it.
  EXPECT_LT(counted, 4u);
  EXPECT_FALSE(ids.contains(0) && ids.contains(1) && ids.contains(2));
}

TEST(ChannelFetch, AnswersTheQueuedValueOnce) {
  // The JSON value gets id 0 and the bytes get id 1. Zero is an ordinary id here, not a mark for
  // "none".
  ScriptedIds random({0, 1});
  ChannelDataQueue queue(random);
  ASSERT_TRUE(queue.push(JsonText{R"({"a":1})"}));
  ASSERT_TRUE(queue.push(RawBytes{{1, 2}}));
  auto headers = [](std::optional<const char*> id) {
    platform::HttpHeaders h;
    // An empty optional leaves the header out altogether, which is a different case from a header
    // with an unusable value.
    if (id) {
      h.add("halyx-channel-id", *id);
    }
    return h;
  };
  struct Case {
    std::optional<const char*> id;
    BridgeResponse answer;
  };
  // The order of the cases matters, since they share one queue and each successful fetch removes
  // its value: "1" answers the bytes first and "data not found" later, and "+0" takes the value
  // that "0" then misses. A header that is not a number is answered like an absent one.
  const Case cases[] = {
      {std::nullopt, BridgeResponse::error_message("missing channel id header")},
      {"x", BridgeResponse::error_message("missing channel id header")},
      {"-1", BridgeResponse::error_message("missing channel id header")},
      {"1", BridgeResponse::raw({1, 2})},
      {"+0", BridgeResponse::json_text(R"({"a":1})")},
      {"0", BridgeResponse::error_message("data not found")},
      {"1", BridgeResponse::error_message("data not found")},
      {"5", BridgeResponse::error_message("data not found")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.value_or("<absent>"));
    EXPECT_EQ(fetch(queue, headers(c.id)).content, c.answer.content);
  }
}

// A channel whose scripts are recorded.
struct Recorded {
  // Must stay above `channel`: members are destroyed in reverse order, and an unclosed channel
  // sends its end marker into this vector as it goes.
  std::vector<std::string> scripts;
  // Holds a single id, so only one value per test can go through the queue; a second large value
  // would fail to send.
  ScriptedIds random{{0x01020304}};
  std::shared_ptr<ChannelDataQueue> queue = std::make_shared<ChannelDataQueue>(random);
  // The callback captures `this`, so a Recorded has to stay where it was built. The id 12 is
  // repeated in fetch_script and in the expected scripts.
  Channel channel{ChannelRef{12}, [this](std::string s) { scripts.push_back(std::move(s)); },
                  queue};
};

// Builds the script expected for a queued value: the page fetches the value by id, then runs the
// callback with the index fixed at sending. The id is written in decimal, so 0x01020304 appears as
// 16909060.
std::string fetch_script(std::uint32_t data_id, std::uint32_t index) {
  return "window.__HALYX_INTERNALS__.invoke('plugin:__HALYX_CHANNEL__|fetch', null, { headers: { "
         "'Halyx-Channel-Id': '" +
         std::to_string(data_id) +
         "' } }).then((response) => window.__HALYX_INTERNALS__.runCallback(12, { message: "
         "response, index: " +
         std::to_string(index) + " })).catch(console.error)";
}

TEST(Channel, SmallJsonGoesInlineAndLargeJsonIsFetched) {
  Recorded r;
  // The two quotes count towards the size: 8189 letters make 8191 bytes, the largest text sent
  // inline here, and one letter more reaches 8192 and is queued.
  const std::string small = "\"" + std::string(8189, 'a') + "\"";  // 8191 bytes
  const std::string large = "\"" + std::string(8190, 'b') + "\"";  // 8192 bytes
  ASSERT_TRUE(r.channel.send_json(small));
  ASSERT_TRUE(r.channel.send_json(large));
  ASSERT_TRUE(r.channel.send(json::parse(R"({"k":[1,2]})")));
  ASSERT_EQ(r.scripts.size(), 3u);
  EXPECT_EQ(r.scripts[0],
            "window.__HALYX_INTERNALS__.runCallback(12, { message: " + small + ", index: 0 })");
  // Inline and fetched values share one run of indexes, so the fetched value is 1 and the inline
  // one after it is 2.
  EXPECT_EQ(r.scripts[1], fetch_script(0x01020304, 1));
  EXPECT_EQ(r.scripts[2],
            R"(window.__HALYX_INTERNALS__.runCallback(12, { message: {"k":[1,2]}, index: 2 }))");
  EXPECT_EQ(r.queue->take(0x01020304), ChannelValue(JsonText{large}));
}

TEST(Channel, SmallBytesGoInlineAndLargeBytesAreFetched) {
  Recorded r;
  // The limit for bytes counts the bytes themselves, not the script text they become: 1023 bytes
  // go inline although they are written as 2047 characters.
  const std::vector<std::uint8_t> small(1023, 1);
  const std::vector<std::uint8_t> large(1024, 2);
  ASSERT_TRUE(r.channel.send_bytes(std::vector<std::uint8_t>{0, 255}));
  ASSERT_TRUE(r.channel.send_bytes(small));
  ASSERT_TRUE(r.channel.send_bytes(large));
  ASSERT_EQ(r.scripts.size(), 3u);
  EXPECT_EQ(r.scripts[0],
            "window.__HALYX_INTERNALS__.runCallback(12, { message: new Uint8Array([0,255]).buffer, "
            "index: 0 })");
  std::string array = "[1";
  // Starts at 1 because the first element is already in the text, so 1022 more follow.
  for (int i = 1; i < 1023; ++i) {
    array += ",1";
  }
  array += "]";
  EXPECT_EQ(r.scripts[1], "window.__HALYX_INTERNALS__.runCallback(12, { message: new Uint8Array(" +
                              array + ").buffer, index: 1 })");
  EXPECT_EQ(r.scripts[2], fetch_script(0x01020304, 2));
  EXPECT_EQ(r.queue->take(0x01020304), ChannelValue(RawBytes{large}));
}

TEST(Channel, SendsTheEndMarkerOnceWithTheNumberOfValuesSent) {
  Recorded r;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(r.channel.send(json::value(i)));
  }
  r.channel.close();
  r.channel.close();
  // The refused value must leave no script and use no index: the count below stays at four, three
  // values and one end marker.
  const auto late = r.channel.send(json::value(4));
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error(), "channel is closed");
  ASSERT_EQ(r.scripts.size(), 4u);
  // The values took indexes 0 to 2, so the marker's index 3 is also how many values came before
  // it.
  EXPECT_EQ(r.scripts[3], "window.__HALYX_INTERNALS__.runCallback(12, { end: true, index: 3 })");
}

TEST(Channel, ClosesWhenDestroyedUnclosed) {
  // Declared outside the block so that it outlives the channel, whose destructor still calls the
  // callback.
  std::vector<std::string> scripts;
  {
    Channel channel(
        ChannelRef{4}, [&](std::string s) { scripts.push_back(std::move(s)); },
        std::make_shared<ChannelDataQueue>());
    ASSERT_TRUE(channel.send(json::value(true)));
  }
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[1], "window.__HALYX_INTERNALS__.runCallback(4, { end: true, index: 1 })");
}

TEST(Channel, ConcurrentSendersGetDistinctIndexes) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::mutex mutex;
  // Being a set, it would merge two equal scripts. Since every value is the same, two senders
  // given the same index would leave fewer than 800 entries.
  std::set<std::string> scripts;
  auto queue = std::make_shared<ChannelDataQueue>();
  Channel channel(
      ChannelRef{1},
      [&](std::string s) {
        // The callback may run on several sender threads at once, so the set needs its own lock.
        std::lock_guard lock(mutex);
        scripts.insert(std::move(s));
      },
      queue);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i) {
        ASSERT_TRUE(channel.send_json("0"));
      }
    });
  }
  // All senders must be done before the set is read below without the lock.
  for (auto& thread : threads) {
    thread.join();
  }
  // The channel is still open here, so no end marker is among the scripts and the count is exactly
  // 4 times 200.
  ASSERT_EQ(scripts.size(), static_cast<std::size_t>(kThreads * kPerThread));
  // Together with the count, this shows that indexes 0 to 799 were each used once. The order in
  // which the scripts arrived is not checked.
  for (int index = 0; index < kThreads * kPerThread; ++index) {
    EXPECT_TRUE(scripts.contains("window.__HALYX_INTERNALS__.runCallback(1, { message: 0, index: " +
                                 std::to_string(index) + " })"));
  }
}

}  // namespace
}  // namespace quarnel::bridge
