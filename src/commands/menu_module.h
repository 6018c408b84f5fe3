#pragma once
// The "menu" module: the page builds menu objects, changes them, shows them as context menus,
// installs a menu as the application menu or a window's menu, and hears of activations over
// the channels it registers per item id.
//
// Objects are reached through the calling web view's resource table; every object handed to
// the page gets a new entry. All work on menu objects happens on the main thread, where every
// command runs as it is dispatched.
#include <memory>
#include <string_view>

#include "bridge/channels.h"
#include "bridge/command_module.h"
#include "commands/app_runtime.h"
#include "commands/menu/menu_command_support.h"

namespace quarnel::commands {

class MenuModule final : public bridge::CommandModule {
 public:
  MenuModule(AppRuntime& runtime, std::shared_ptr<bridge::ChannelDataQueue> queue)
      : services_{runtime, std::move(queue)} {}

  std::string_view name() const override { return "menu"; }
  bool handle(std::string_view command, bridge::Invocation& call) override;

 private:
  menu::Services services_;
};

}  // namespace quarnel::commands
