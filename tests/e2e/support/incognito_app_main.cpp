// The program's e2e build with one difference: its window record asks for incognito mode. It
// starts as the program does, so a test can check that such a window keeps no website data.
#include "app/run.h"

int main() {
  return quarnel::app::run({.adjust_definition = [](quarnel::definition::AppDefinition& app) {
    for (auto& window : app.configuration.app.windows) {
      window.incognito = true;
    }
  }});
}
