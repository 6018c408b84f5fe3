// Compiled into each executable with its own front-end address; the library never reads one at
// run time.
#include "app/run.h"

#ifndef QUARNEL_FRONTEND_URL
#error "QUARNEL_FRONTEND_URL must name the front end's address"
#endif

std::string_view quarnel::app::compiled_front_end_address() {
  return QUARNEL_FRONTEND_URL;
}
