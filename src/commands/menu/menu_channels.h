#pragma once
// The page channels that hear of menu item activations, one per item id, application-wide.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/channels.h"
#include "bridge/responder.h"
#include "platform/page_document.h"

namespace quarnel::commands::menu {

// Item id → the page channel that receives that id when an item with it is chosen. Entries are
// added or replaced, never removed. Safe to use from any thread.
//
// Registering the same page callback (same web view and document, same callback id) under
// several item ids
// shares one native channel, so its values keep one index sequence and it ends only when no id
// holds it any more. When the map goes away at the end of the run the pages are not told: the
// channels it held send nothing from then on.
class MenuChannelMap {
 public:
  MenuChannelMap();
  MenuChannelMap(const MenuChannelMap&) = delete;
  MenuChannelMap& operator=(const MenuChannelMap&) = delete;
  ~MenuChannelMap();

  // Holds the page callback `ref` of document `document` in web view `webview_label` for
  // `item_id`, replacing the channel held for it before. `evaluate` runs scripts in that
  // document only.
  void register_channel(const std::string& item_id, bridge::ChannelRef ref,
                        std::string webview_label, platform::DocumentId document,
                        bridge::ScriptEvaluator evaluate,
                        std::shared_ptr<bridge::ChannelDataQueue> queue);

  // Sends the id as a JSON string on the channel held for it. False when none is held or the
  // channel refused the value.
  bool send_id(std::string_view item_id);

  // The callback held for `item_id`, if any.
  std::optional<bridge::ChannelRef> channel_of(std::string_view item_id) const;
  // How many item ids hold a channel.
  std::size_t size() const;

 private:
  struct Held {
    std::string webview_label;
    platform::DocumentId document = 0;
    std::shared_ptr<bridge::Channel> channel;
  };

  mutable std::mutex mutex_;
  std::map<std::string, Held, std::less<>> channels_;
  // Cleared when the map goes away; the channels' scripts run only while it is set.
  std::shared_ptr<std::atomic<bool>> open_;
};

}  // namespace quarnel::commands::menu
