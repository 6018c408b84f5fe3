#pragma once
// The internal "__HALYX_CHANNEL__" module: the page fetches queued channel values with "fetch".
#include <memory>
#include <string_view>

#include "bridge/channels.h"
#include "bridge/command_module.h"
#include "bridge/protocol.h"

namespace quarnel::commands {

class ChannelModule final : public bridge::CommandModule {
 public:
  explicit ChannelModule(std::shared_ptr<bridge::ChannelDataQueue> queue);

  std::string_view name() const override { return bridge::protocol::kChannelModuleName; }
  // Serves "fetch" only: answers with the value queued under the request's "Halyx-Channel-Id".
  bool handle(std::string_view command, bridge::Invocation& call) override;

 private:
  std::shared_ptr<bridge::ChannelDataQueue> queue_;
};

}  // namespace quarnel::commands
