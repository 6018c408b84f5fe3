#pragma once
// The start-up routine.
#include <string_view>

namespace quarnel::app {

// The front-end address compiled into the executable (see frontend_address.cpp).
std::string_view compiled_front_end_address();

// Whether this executable is a developer build that offers the web inspector (see
// developer_tools.cpp).
bool compiled_developer_tools();

// Builds the shell and the definition, then runs the application. Returns the exit status;
// fatal errors end the process with status 101 before it returns.
int run();

}  // namespace quarnel::app
