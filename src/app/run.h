#pragma once
// The start-up routine.
#include <functional>
#include <string_view>

#include "definition/app_definition.h"
#include "shell/shell.h"

namespace quarnel::app {

// The front-end address compiled into the executable (see frontend_address.cpp).
std::string_view compiled_front_end_address();

// Whether this executable is a developer build that offers the web inspector (see
// developer_tools.cpp).
bool compiled_developer_tools();

// What a program built on the application adds around its run; the real-window tests' own
// programs use it, the product passes none.
struct RunHooks {
  // Changes the definition once it is built, before the shell takes it.
  std::function<void(definition::AppDefinition&)> adjust_definition;
  // Runs with the shell made, just before its event loop starts; what it returns (if anything)
  // runs once the loop has ended.
  std::function<std::function<void()>(shell::Shell&)> before_loop;
};

// Builds the shell and the definition, then runs the application. Returns the exit status;
// fatal errors end the process with status 101 before it returns.
int run(const RunHooks& hooks = {});

}  // namespace quarnel::app
