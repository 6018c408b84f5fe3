#include "commands/menu/menu_channels.h"

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>
#include <boost/json/value.hpp>
#include <utility>
#include <vector>

namespace quarnel::commands::menu {

MenuChannelMap::MenuChannelMap() : open_(std::make_shared<std::atomic<bool>>(true)) {}

MenuChannelMap::~MenuChannelMap() {
  open_->store(false);
  std::lock_guard lock(mutex_);
  channels_.clear();
}

void MenuChannelMap::register_channel(const std::string& item_id, bridge::ChannelRef ref,
                                      std::string webview_label, platform::DocumentId document,
                                      bridge::ScriptEvaluator evaluate,
                                      std::shared_ptr<bridge::ChannelDataQueue> queue) {
  // The channel that was held goes away outside the lock: ending it runs a script.
  std::shared_ptr<bridge::Channel> released;
  std::lock_guard lock(mutex_);
  std::shared_ptr<bridge::Channel> channel;
  for (const auto& [id, held] : channels_) {
    if (held.webview_label == webview_label && held.document == document &&
        held.channel->id() == ref.id) {
      channel = held.channel;
      break;
    }
  }
  if (!channel) {
    bridge::ScriptEvaluator gated = [open = open_,
                                     evaluate = std::move(evaluate)](std::string script) {
      if (open->load() && evaluate) {
        evaluate(std::move(script));
      }
    };
    channel = std::make_shared<bridge::Channel>(ref, std::move(gated), std::move(queue));
  }
  Held entry{std::move(webview_label), document, std::move(channel)};
  auto found = channels_.find(item_id);
  if (found == channels_.end()) {
    channels_.emplace(item_id, std::move(entry));
    return;
  }
  released = std::exchange(found->second.channel, nullptr);
  found->second = std::move(entry);
  // `released` is declared before `lock`, so it is destroyed after the lock is given back.
}

bool MenuChannelMap::send_id(std::string_view item_id) {
  std::shared_ptr<bridge::Channel> channel;
  {
    std::lock_guard lock(mutex_);
    auto found = channels_.find(item_id);
    if (found == channels_.end()) {
      return false;
    }
    channel = found->second.channel;
  }
  const boost::json::value id = boost::json::string(item_id);
  return channel->send(id).has_value();
}

std::size_t MenuChannelMap::size() const {
  std::lock_guard lock(mutex_);
  return channels_.size();
}

std::optional<bridge::ChannelRef> MenuChannelMap::channel_of(std::string_view item_id) const {
  std::lock_guard lock(mutex_);
  auto found = channels_.find(item_id);
  if (found == channels_.end()) {
    return std::nullopt;
  }
  return bridge::ChannelRef{found->second.channel->id()};
}

}  // namespace quarnel::commands::menu
