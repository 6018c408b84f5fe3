#pragma once
// What a command module is to the dispatcher: a name and the commands it serves.
#include <span>
#include <string_view>

#include "bridge/invocation.h"

namespace quarnel::bridge {

class CommandModule {
 public:
  virtual ~CommandModule() = default;
  // The module name of the command key "plugin:<name>|<command>".
  virtual std::string_view name() const = 0;
  // Serves `command` (the bare name) and returns true; the call is then answered through
  // call.responder, now or later. Returns false, leaving the call untouched, when the module
  // does not serve that name. `command` views call.command: a module that moves the call away
  // reads the name from the moved call afterwards.
  virtual bool handle(std::string_view command, Invocation& call) = 0;
  // The top-level keys of `command`'s JSON body that it reads as arrays of byte numbers, so that
  // the body reader keeps them as bytes (json_body.h); none unless a module says so.
  virtual std::span<const std::string_view> byte_array_keys(std::string_view command) const {
    return {};
  }
};

}  // namespace quarnel::bridge
