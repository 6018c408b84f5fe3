/*
 * Owns the command modules and finds them by name with a linear scan in registration order. Both
 * add, to refuse duplicates, and route, to resolve a command key, rely on find.
 */
#include "bridge/module_registry.h"

#include <string>

#include "bridge/authorization.h"

namespace quarnel::bridge {

Expected<void> ModuleRegistry::add(std::unique_ptr<CommandModule> module) {
  if (!module) {
    return fail("a command module must not be null");
  }
  const std::string_view name = module->name();
  if (find(name) != nullptr) {
    return fail("command module " + std::string(name) + " is already registered");
  }
  modules_.push_back(std::move(module));
  return {};
}

// The registry keeps ownership. The pointer stays valid as more modules are added, because the
// vector moves the unique_ptrs and not the modules.
CommandModule* ModuleRegistry::find(std::string_view name) const {
  for (const auto& module : modules_) {
    if (module->name() == name) {
      return module.get();
    }
  }
  return nullptr;
}

std::vector<std::string_view> ModuleRegistry::order() const {
  std::vector<std::string_view> out;
  out.reserve(modules_.size());
  for (const auto& module : modules_) {
    out.push_back(module->name());
  }
  return out;
}

CommandRoute ModuleRegistry::route(std::string_view command_key) const {
  CommandRoute route;
  const std::optional<ModuleCommand> parts = split_command(command_key);
  if (!parts) {
    return route;
  }
  route.module_command = true;
  route.module_name.assign(parts->module);
  route.command.assign(parts->command);
  // For an unregistered name this is null while module_command is already true, which tells an
  // unknown module from a key that did not split.
  route.module = find(parts->module);
  if (route.module != nullptr) {
    route.byte_array_keys = route.module->byte_array_keys(parts->command);
  }
  return route;
}

}  // namespace quarnel::bridge
