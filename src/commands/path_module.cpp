/*
 * Connects the page's path commands to the functions that work out the texts. PathModule::handle
 * passes the command name to route together with kCommands, whose entries pair a name with a
 * handler; a handler takes its arguments already decoded into a struct and returns a text, a
 * boolean or an error. Only resolve_directory uses the folder source the module owns, while
 * resolve reads the process's working folder itself.
 */
#include "commands/path_module.h"

#include <optional>
#include <string>
#include <vector>

#include "commands/call_args.h"
#include "commands/command_table.h"
#include "commands/path/path_text.h"
#include "commands/path/system_folders.h"

namespace quarnel::commands {
namespace {

namespace json = boost::json;
using bridge::Invocation;
using Folders = const path::FolderSource;

// The "directory" argument: an integer whose out-of-range cause names the accepted numbers.
struct DirectoryNumber {
  path::BaseDirectory directory;
};

// Fails in two stages, each with its own error: the value must first read as a 64-bit integer, and
// base_directory_from_number must then accept that number. Handlers therefore only see a valid
// BaseDirectory.
Expected<DirectoryNumber> decode(const json::value& value, typed_json::As<DirectoryNumber>) {
  auto number = typed_json::decode_as<std::int64_t>(value);
  if (!number) {
    return fail(std::move(number).error());
  }
  auto directory = path::base_directory_from_number(*number);
  if (!directory) {
    return fail(std::move(directory).error());
  }
  return DirectoryNumber{*directory};
}

struct DirectoryArgs {
  Arg<"directory", DirectoryNumber> directory;
  Arg<"path", std::optional<std::string>> path;
};

Expected<std::string> resolve_directory(Folders& folders, const DirectoryArgs& args) {
  return path::resolve_directory(args.directory->directory, *args.path, folders);
}

struct PathsArgs {
  Arg<"paths", std::vector<std::string>> paths;
};

Expected<std::string> resolve(Folders&, const PathsArgs& args) {
  // Read on every call, before the paths are looked at, so a failure here fails the command even
  // when an element of "paths" is absolute.
  auto working = path::current_working_folder();
  if (!working) {
    return fail(std::move(working).error());
  }
  return path::resolve(*args.paths, *working);
}

std::string join(Folders&, const PathsArgs& args) {
  return path::join(*args.paths);
}

struct BasenameArgs {
  Arg<"path", std::string> path;
  Arg<"ext", std::optional<std::string>> ext;
};

Expected<std::string> basename(Folders&, const BasenameArgs& args) {
  return path::basename(*args.path, *args.ext);
}

struct PathArgs {
  Arg<"path", std::string> path;
};

// A command of one "path" argument answering a text.
template <auto operation>
Expected<std::string> on_path(Folders&, const PathArgs& args) {
  // Serves operations that return a plain std::string, such as normalize, as well as those that
  // return an Expected, such as dirname; both convert to the return type.
  return operation(*args.path);
}

bool is_absolute(Folders&, const PathArgs& args) {
  return path::is_absolute(*args.path);
}

constexpr RunsOn kHere = RunsOn::dispatch_thread;

constexpr Command<Folders> kCommands[] = {
    {"resolve_directory", kHere, answered<resolve_directory>},
    {"resolve", kHere, answered<resolve>},
    {"normalize", kHere, answered<on_path<&path::normalize>>},
    {"join", kHere, answered<join>},
    {"dirname", kHere, answered<on_path<&path::dirname>>},
    {"extname", kHere, answered<on_path<&path::extname>>},
    {"basename", kHere, answered<basename>},
    {"is_absolute", kHere, answered<is_absolute>},
};

}  // namespace

bool PathModule::handle(std::string_view command, Invocation& call) {
  return route(kCommands, command, *folders_, call);
}

}  // namespace quarnel::commands
