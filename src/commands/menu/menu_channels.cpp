#include "commands/menu/menu_channels.h"

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>
#include <boost/json/value.hpp>
#include <compare>
#include <utility>
#include <vector>

namespace quarnel::commands::menu {
namespace {

// Names one page callback: the same number in another document or web view is another one.
struct CallbackKey {
  std::string webview_label;
  platform::DocumentId document = 0;
  bridge::CallbackId callback = 0;
  friend auto operator<=>(const CallbackKey&, const CallbackKey&) = default;
};

// Channels let go of under the lock end once it is given back: ending one runs a script.
using Released = std::vector<std::shared_ptr<bridge::Channel>>;

}  // namespace

struct MenuChannelState {
  struct Entry {
    std::size_t holders = 0;  // live menu objects with this id
    std::optional<CallbackKey> key;
    std::shared_ptr<bridge::Channel> channel;  // null while none is registered
  };
  // One native channel per page callback, with the number of ids that hold it.
  struct Shared {
    std::weak_ptr<bridge::Channel> channel;
    std::size_t ids = 0;
  };

  // Lets go of the entry's channel; the channel ends when no other id holds it.
  void drop_channel(Entry& entry, Released& released) {
    if (!entry.channel) {
      return;
    }
    if (auto shared = by_callback.find(*entry.key);
        shared != by_callback.end() && --shared->second.ids == 0) {
      by_callback.erase(shared);
    }
    entry.key.reset();
    released.push_back(std::move(entry.channel));
    entry.channel = nullptr;
  }

  std::mutex mutex;
  // An entry lives while an object holds its id.
  std::map<std::string, Entry, std::less<>> ids;
  std::map<CallbackKey, Shared> by_callback;
  // The document each web view shows, as far as it was told.
  std::map<std::string, platform::DocumentId, std::less<>> documents;
  // Cleared when the map goes away; the channels' scripts run only while it is set.
  std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(true);
};

// ---- ItemIdHold ------------------------------------------------------------------------------

ItemIdHold::ItemIdHold(ItemIdHold&& other) noexcept
    : state_(std::move(other.state_)), item_id_(std::move(other.item_id_)) {
  other.state_.reset();
}

ItemIdHold& ItemIdHold::operator=(ItemIdHold&& other) noexcept {
  if (this != &other) {
    release();
    state_ = std::move(other.state_);
    item_id_ = std::move(other.item_id_);
    other.state_.reset();
  }
  return *this;
}

ItemIdHold::~ItemIdHold() {
  release();
}

void ItemIdHold::release() {
  const std::shared_ptr<MenuChannelState> state = state_.lock();
  state_.reset();
  if (!state) {
    return;
  }
  Released released;
  std::lock_guard lock(state->mutex);
  if (auto entry = state->ids.find(item_id_); entry != state->ids.end()) {
    if (--entry->second.holders == 0) {
      state->drop_channel(entry->second, released);
      state->ids.erase(entry);
    }
  }
}

// ---- MenuChannelMap --------------------------------------------------------------------------

MenuChannelMap::MenuChannelMap() : state_(std::make_shared<MenuChannelState>()) {}

MenuChannelMap::~MenuChannelMap() {
  state_->open->store(false);
  Released released;
  std::lock_guard lock(state_->mutex);
  // The entries stay for the holds that outlive the map; the channels go, silently.
  for (auto& [id, entry] : state_->ids) {
    state_->drop_channel(entry, released);
  }
}

ItemIdHold MenuChannelMap::hold_id(const std::string& item_id) {
  std::lock_guard lock(state_->mutex);
  auto entry = state_->ids.find(item_id);
  if (entry == state_->ids.end()) {
    entry = state_->ids.emplace(item_id, MenuChannelState::Entry{}).first;
  }
  ++entry->second.holders;
  return ItemIdHold(state_, item_id);
}

void MenuChannelMap::register_channel(const std::string& item_id, bridge::ChannelRef ref,
                                      std::string webview_label, platform::DocumentId document,
                                      bridge::ScriptEvaluator evaluate,
                                      std::shared_ptr<bridge::ChannelDataQueue> queue) {
  Released released;
  std::lock_guard lock(state_->mutex);
  auto entry = state_->ids.find(item_id);
  if (entry == state_->ids.end()) {
    return;  // no object carries the id: nothing could be chosen to send on it
  }
  if (auto shown = state_->documents.find(webview_label);
      shown != state_->documents.end() && document < shown->second) {
    return;  // the document is gone already
  }
  CallbackKey key{std::move(webview_label), document, ref.id};
  if (entry->second.key == key) {
    return;  // already held
  }
  state_->drop_channel(entry->second, released);

  MenuChannelState::Shared& shared = state_->by_callback[key];
  std::shared_ptr<bridge::Channel> channel = shared.channel.lock();
  if (!channel) {
    bridge::ScriptEvaluator gated = [open = state_->open,
                                     evaluate = std::move(evaluate)](std::string script) {
      if (open->load() && evaluate) {
        evaluate(std::move(script));
      }
    };
    channel = std::make_shared<bridge::Channel>(ref, std::move(gated), std::move(queue));
    shared.channel = channel;
  }
  ++shared.ids;
  entry->second.key = std::move(key);
  entry->second.channel = std::move(channel);
}

void MenuChannelMap::begin_document(std::string_view webview_label, platform::DocumentId document) {
  Released released;
  std::lock_guard lock(state_->mutex);
  state_->documents.insert_or_assign(std::string(webview_label), document);
  for (auto& [id, entry] : state_->ids) {
    if (entry.key && entry.key->webview_label == webview_label && entry.key->document < document) {
      state_->drop_channel(entry, released);
    }
  }
}

bool MenuChannelMap::send_id(std::string_view item_id) {
  std::shared_ptr<bridge::Channel> channel;
  {
    std::lock_guard lock(state_->mutex);
    auto entry = state_->ids.find(item_id);
    if (entry == state_->ids.end() || !entry->second.channel) {
      return false;
    }
    channel = entry->second.channel;
  }
  const boost::json::value id = boost::json::string(item_id);
  return channel->send(id).has_value();
}

std::size_t MenuChannelMap::size() const {
  std::lock_guard lock(state_->mutex);
  std::size_t held = 0;
  for (const auto& [id, entry] : state_->ids) {
    held += entry.channel ? 1 : 0;
  }
  return held;
}

std::optional<bridge::ChannelRef> MenuChannelMap::channel_of(std::string_view item_id) const {
  std::lock_guard lock(state_->mutex);
  auto entry = state_->ids.find(item_id);
  if (entry == state_->ids.end() || !entry->second.channel) {
    return std::nullopt;
  }
  return bridge::ChannelRef{entry->second.channel->id()};
}

}  // namespace quarnel::commands::menu
