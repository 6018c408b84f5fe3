/*
 * Starts the application without hooks and returns its exit status.
 */
#include "app/run.h"

int main() {
  return quarnel::app::run();
}
