#include "commands/channel_module.h"

namespace quarnel::commands {

ChannelModule::ChannelModule(std::shared_ptr<bridge::ChannelDataQueue> queue)
    : queue_(std::move(queue)) {}

bool ChannelModule::handle(std::string_view command, bridge::Invocation& call) {
  if (command != bridge::protocol::kFetchCommandName) {
    return false;
  }
  call.responder.respond(bridge::fetch(*queue_, call.request.headers));
  return true;
}

}  // namespace quarnel::commands
