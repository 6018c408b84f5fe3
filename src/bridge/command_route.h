#pragma once
// A command key resolved once, as it arrives: whether it names a module command, which
// registered module serves it and under which bare name. The body reader, the access decision
// and the dispatch all read this one resolution.
#include <span>
#include <string>
#include <string_view>

namespace quarnel::bridge {

class CommandModule;

struct CommandRoute {
  // "plugin:<module>|<command>" (split_command); false for an application command.
  bool module_command = false;
  std::string module_name;  // module commands only
  std::string command;      // the bare command name; empty when the key has no "|"
  // The registered module of that name; null for an application command or when none is.
  CommandModule* module = nullptr;
  // The module's CommandModule::byte_array_keys for `command`.
  std::span<const std::string_view> byte_array_keys;
};

}  // namespace quarnel::bridge
