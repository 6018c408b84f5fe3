#pragma once
// The start-up routine.
#include <string_view>

namespace quarnel::app {

// The front-end address compiled into the executable (see frontend_address.cpp).
std::string_view compiled_front_end_address();

// Builds the shell and the definition, then runs the application. Returns the exit status;
// fatal errors end the process with status 101 before it returns.
int run();

}  // namespace quarnel::app
