#pragma once
// The command modules of a run, in registration order, and the resolution of a command key to
// the module that serves it.
#include <memory>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "bridge/command_module.h"
#include "bridge/command_route.h"

namespace quarnel::bridge {

class ModuleRegistry {
 public:
  // Fails when a module of that name is already registered or the module is null.
  Expected<void> add(std::unique_ptr<CommandModule> module);
  // The module of that name, compared byte for byte; null when none is registered.
  CommandModule* find(std::string_view name) const;
  // Names in registration order.
  std::vector<std::string_view> order() const;

  // The whole command key split (split_command) and its module looked up, once.
  CommandRoute route(std::string_view command_key) const;

 private:
  std::vector<std::unique_ptr<CommandModule>> modules_;
};

}  // namespace quarnel::bridge
