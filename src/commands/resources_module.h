#pragma once
// The "resources" module: releases objects held for the page.
#include <string_view>

#include "bridge/command_module.h"
#include "commands/app_runtime.h"

namespace quarnel::commands {

// Serves `close` with "rid": the id is removed from the first table that holds it, looked at in
// the order calling web view, its window, application; the removed object runs its close
// action and the answer is null. None holding it fails with "The resource id <n> is invalid.".
// Each table is locked on its own, one after the other, never two at once.
class ResourcesModule final : public bridge::CommandModule {
 public:
  explicit ResourcesModule(AppRuntime& runtime) : runtime_(runtime) {}

  std::string_view name() const override { return "resources"; }
  bool handle(std::string_view command, bridge::Invocation& call) override;

 private:
  AppRuntime& runtime_;
};

}  // namespace quarnel::commands
