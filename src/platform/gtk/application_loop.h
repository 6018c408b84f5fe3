#pragma once
// The application's event loop: GTK's application object, registered under the application
// identifier on the session bus, so that one instance runs per session and a second start is
// the running instance's reopen.
#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "base/expected.h"
#include "platform/gtk/gobject_ptr.h"

namespace quarnel::platform::gtk {

class ApplicationLoop {
 public:
  struct Handlers {
    // Launching has finished and this process is the running instance.
    std::function<void()> on_launched;
    // The application was started again while this process runs it.
    std::function<void()> on_reopen;
  };

  // An identifier that the bus cannot take leaves the application unregistered: every start
  // then runs on its own, as every start does without a session bus.
  explicit ApplicationLoop(const std::string& application_id);
  ApplicationLoop(const ApplicationLoop&) = delete;
  ApplicationLoop& operator=(const ApplicationLoop&) = delete;
  ~ApplicationLoop();

  // Runs the loop on the calling thread until quit(). When another process already runs the
  // application, it receives the reopen and run() returns at once without calling a handler.
  // Fails, running nothing, when the application cannot register on the session bus (the bus
  // refuses it the name, say); with no session bus at all it runs on its own.
  Expected<void> run(Handlers handlers);
  void quit();
  GApplication* application() const { return G_APPLICATION(application_.get()); }

 private:
  static void on_activate(GApplication*, gpointer self);
  GObjectPtr<GtkApplication> application_;
  Handlers handlers_;
  bool launched_ = false;
  bool running_ = false;
};

}  // namespace quarnel::platform::gtk
