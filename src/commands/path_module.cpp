#include "commands/path_module.h"

#include <optional>
#include <string>
#include <vector>

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>
#include <boost/json/value_to.hpp>

#include "commands/call_args.h"
#include "commands/command_table.h"
#include "commands/path/path_text.h"
#include "commands/path/system_folders.h"

namespace quarnel::commands {
namespace {

namespace json = boost::json;
using bridge::BridgeResponse;
using bridge::Invocation;
using Folders = const path::FolderSource;

// The "directory" argument: an integer whose out-of-range cause names the accepted numbers.
struct DirectoryNumber {
  path::BaseDirectory directory;
};

Expected<DirectoryNumber> decode(const json::value& value, typed_json::As<DirectoryNumber>) {
  return typed_json::decode_as<std::int64_t>(value)
      .and_then([](std::int64_t number) { return path::base_directory_from_number(number); })
      .transform([](path::BaseDirectory directory) { return DirectoryNumber{directory}; });
}

// A text as a JSON string, or the failure.
BridgeResponse text_answer(const Expected<std::string>& text) {
  if (!text) {
    return BridgeResponse::error_message(text.error());
  }
  return BridgeResponse::json_text(json::serialize(json::string_view(*text)));
}

struct DirectoryArgs {
  DirectoryNumber directory;
  std::optional<std::string> path;
};

BridgeResponse resolve_directory(Folders& folders, Invocation& call) {
  auto args = read_args<DirectoryArgs>(call, Arg<DirectoryNumber>{"directory"},
                                       OptionalArg<std::string>{"path"});
  return text_answer(std::move(args).and_then([&](const DirectoryArgs& args) {
    return path::resolve_directory(args.directory.directory, args.path, folders);
  }));
}

BridgeResponse resolve(Folders&, Invocation& call) {
  return text_answer(
      bridge::arg<std::vector<std::string>>(call, "paths")
          .and_then([](const std::vector<std::string>& paths) {
            return path::current_working_folder().transform(
                [&](const std::string& working) { return path::resolve(paths, working); });
          }));
}

BridgeResponse join(Folders&, Invocation& call) {
  return text_answer(
      bridge::arg<std::vector<std::string>>(call, "paths")
          .transform([](const std::vector<std::string>& paths) { return path::join(paths); }));
}

struct BasenameArgs {
  std::string path;
  std::optional<std::string> ext;
};

BridgeResponse basename(Folders&, Invocation& call) {
  auto args =
      read_args<BasenameArgs>(call, Arg<std::string>{"path"}, OptionalArg<std::string>{"ext"});
  return text_answer(std::move(args).and_then(
      [](const BasenameArgs& args) { return path::basename(args.path, args.ext); }));
}

// A command of one "path" argument answering a text.
template <auto operation>
BridgeResponse on_path(Folders&, Invocation& call) {
  return text_answer(bridge::arg<std::string>(call, "path")
                         .and_then([](const std::string& text) -> Expected<std::string> {
                           return operation(text);
                         }));
}

BridgeResponse is_absolute(Folders&, Invocation& call) {
  auto text = bridge::arg<std::string>(call, "path");
  if (!text) {
    return BridgeResponse::error_message(text.error());
  }
  return BridgeResponse::json_text(path::is_absolute(*text) ? "true" : "false");
}

constexpr RunsOn kHere = RunsOn::dispatch_thread;

constexpr Command<Folders> kCommands[] = {
    {"resolve_directory", kHere, &resolve_directory},
    {"resolve", kHere, &resolve},
    {"normalize", kHere, &on_path<&path::normalize>},
    {"join", kHere, &join},
    {"dirname", kHere, &on_path<&path::dirname>},
    {"extname", kHere, &on_path<&path::extname>},
    {"basename", kHere, &basename},
    {"is_absolute", kHere, &is_absolute},
};

}  // namespace

bool PathModule::handle(std::string_view command, Invocation& call) {
  return route(kCommands, command, *folders_, call);
}

}  // namespace quarnel::commands
