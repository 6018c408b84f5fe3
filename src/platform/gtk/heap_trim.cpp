#include "platform/gtk/heap_trim.h"

#include <glib.h>
#include <malloc.h>

namespace quarnel::platform::gtk {
namespace {

constexpr guint kQuietSeconds = 1;

// The pending trim. The heap is the process's, so its trim is too; only the main thread
// touches this.
guint pending_trim = 0;

gboolean trim_heap(gpointer) {
  pending_trim = 0;
  malloc_trim(0);
  return G_SOURCE_REMOVE;
}

}  // namespace

void note_large_body() {
  if (pending_trim != 0) {
    g_source_remove(pending_trim);
  }
  pending_trim = g_timeout_add_seconds(kQuietSeconds, &trim_heap, nullptr);
}

}  // namespace quarnel::platform::gtk
