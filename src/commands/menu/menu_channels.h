#pragma once
// The page channels that hear of menu item activations, one per item id, application-wide.
#include <atomic>
#include <cstddef>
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

class MenuChannelMap;
struct MenuChannelState;

// Held by a menu object for its item id: while some object holds the id, the channel registered
// for it stays; when the last one goes, so does the channel. Move-only; an empty hold (default
// made, or moved from) holds nothing.
class ItemIdHold {
 public:
  ItemIdHold() = default;
  ItemIdHold(ItemIdHold&& other) noexcept;
  ItemIdHold& operator=(ItemIdHold&& other) noexcept;
  ItemIdHold(const ItemIdHold&) = delete;
  ItemIdHold& operator=(const ItemIdHold&) = delete;
  ~ItemIdHold();

 private:
  friend class MenuChannelMap;
  ItemIdHold(std::weak_ptr<MenuChannelState> state, std::string item_id)
      : state_(std::move(state)), item_id_(std::move(item_id)) {}
  void release();

  std::weak_ptr<MenuChannelState> state_;
  std::string item_id_;
};

// Item id → the page channel that receives that id when an item with it is chosen. Safe to use
// from any thread.
//
// An id keeps its channel while a menu object holds the id (hold_id) and the document that
// registered the channel still shows; registering again for the id replaces the channel. So a
// page that builds and drops menus with fresh ids leaves nothing here once they are gone.
//
// Registering the same page callback (same web view and document, same callback id) under
// several item ids shares one native channel, so its values keep one index sequence and it ends
// (the page is sent the end marker) only when no id holds it any more. When the map goes away at
// the end of the run the pages are not told: the channels it held send nothing from then on.
class MenuChannelMap {
 public:
  MenuChannelMap();
  MenuChannelMap(const MenuChannelMap&) = delete;
  MenuChannelMap& operator=(const MenuChannelMap&) = delete;
  ~MenuChannelMap();

  // A hold on `item_id` for a menu object to keep while it lives. The hold may outlive the map.
  ItemIdHold hold_id(const std::string& item_id);

  // Holds the page callback `ref` of document `document` in web view `webview_label` for
  // `item_id`, replacing the channel held for it before. `evaluate` runs scripts in that
  // document only. When no object holds the id, or the web view already shows a later document,
  // nothing is kept: the channel ends at once.
  void register_channel(const std::string& item_id, bridge::ChannelRef ref,
                        std::string webview_label, platform::DocumentId document,
                        bridge::ScriptEvaluator evaluate,
                        std::shared_ptr<bridge::ChannelDataQueue> queue);

  // The web view now shows `document`: the channels of the documents it showed before can
  // reach no page any more and go.
  void begin_document(std::string_view webview_label, platform::DocumentId document);

  // Sends the id as a JSON string on the channel held for it. False when none is held or the
  // channel refused the value.
  bool send_id(std::string_view item_id);

  // The callback held for `item_id`, if any.
  std::optional<bridge::ChannelRef> channel_of(std::string_view item_id) const;
  // How many item ids hold a channel.
  std::size_t size() const;

 private:
  std::shared_ptr<MenuChannelState> state_;
};

}  // namespace quarnel::commands::menu
