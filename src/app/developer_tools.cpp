// Compiled into each executable: whether it is a developer build with the web inspector.
#include "app/run.h"

#ifndef QUARNEL_DEVELOPER_TOOLS
#error "QUARNEL_DEVELOPER_TOOLS must be 0 or 1"
#endif

bool quarnel::app::compiled_developer_tools() {
  return QUARNEL_DEVELOPER_TOOLS != 0;
}
