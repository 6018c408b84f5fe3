/*
 * Serves queued channel values through a one-entry command table, finding the value by the
 * request's headers rather than by call arguments.
 */
#include "commands/channel_module.h"

#include "commands/command_table.h"

namespace quarnel::commands {
namespace {

bridge::BridgeResponse fetch(bridge::ChannelDataQueue& queue, bridge::Invocation& call) {
  return bridge::fetch(queue, call.request.headers);
}

constexpr Command<bridge::ChannelDataQueue> kCommands[] = {
    {bridge::protocol::kFetchCommandName, RunsOn::dispatch_thread, answered<fetch>},
};

}  // namespace

ChannelModule::ChannelModule(std::shared_ptr<bridge::ChannelDataQueue> queue)
    : queue_(std::move(queue)) {}

bool ChannelModule::handle(std::string_view command, bridge::Invocation& call) {
  // No pool is passed because the table's one command runs on the dispatch thread; a worker_pool
  // entry would need one.
  return route(kCommands, command, *queue_, call);
}

}  // namespace quarnel::commands
