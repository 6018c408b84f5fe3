#pragma once
// The command modules every run registers, in their fixed order.
#include <memory>

#include "bridge/channels.h"
#include "bridge/event_bus.h"
#include "bridge/module_registry.h"
#include "commands/app_runtime.h"

namespace quarnel::commands {

// path, event, window, webview, app, resources, image, menu, then "__HALYX_CHANNEL__".
Expected<bridge::ModuleRegistry> builtin_modules(AppRuntime& runtime,
                                                 std::shared_ptr<bridge::ChannelDataQueue> queue,
                                                 std::shared_ptr<bridge::EventBus> events);

}  // namespace quarnel::commands
