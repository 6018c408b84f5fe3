// The application as quarnel_e2e_app is, except that SIGUSR2 makes it write what it holds on its
// pages' behalf to standard error, as one line: "held {json}" with the counts of
// shell::HeldCounts. A long run compares them with what its page still holds.
#include <glib-unix.h>

#include <csignal>
#include <cstdio>

#include "app/run.h"

namespace {

using namespace quarnel;

gboolean report_held(gpointer data) {
  const shell::HeldCounts held = static_cast<shell::Shell*>(data)->held_counts();
  std::fprintf(stderr,
               "held {\"resources\":%zu,\"pageListeners\":%zu,\"nativeListeners\":%zu,"
               "\"channelValues\":%zu,\"menuChannels\":%zu}\n",
               held.resources, held.page_listeners, held.native_listeners, held.channel_values,
               held.menu_channels);
  std::fflush(stderr);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main() {
  return app::run({.before_loop = [](shell::Shell& shell) -> std::function<void()> {
    const guint source = g_unix_signal_add(SIGUSR2, &report_held, &shell);
    return [source] { g_source_remove(source); };
  }});
}
