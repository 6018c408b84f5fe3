#pragma once
// One run of the real program against the test server, with the page driver loaded: a test
// hands scripts to the page and reads what they gave.
#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_environment.h"
#include "http_server.h"
#include "process.h"
#include "x11_probe.h"

namespace quarnel::testing {

// How long a page script may take, waits inside it included (waitFor's own deadline is 30 s).
inline constexpr std::chrono::seconds kScriptDeadline{60};

class PageSession {
 public:
  // Serves `pages_folder` (a folder under tests/e2e/pages, with driver.js served from the
  // pages root) and starts `program` (the e2e build of the program unless named) in
  // `environment` (by default a new one of its own: private folders, a private session bus).
  explicit PageSession(const std::string& pages_folder,
                       std::shared_ptr<AppEnvironment> environment = nullptr,
                       const std::string& program = QUARNEL_E2E_APP);
  // Serves any folder, with the server's options (for a folder outside tests/e2e/pages, name
  // where the driver is and have it inserted into the pages), and starts `program` in
  // `environment` as above.
  PageSession(const std::filesystem::path& folder, ServeOptions options,
              const std::string& program = QUARNEL_E2E_APP,
              std::shared_ptr<AppEnvironment> environment = nullptr);
  ~PageSession();

  bool started() const { return started_; }
  HttpServer& server() { return *server_; }
  ChildProcess& app() { return *app_; }
  AppEnvironment& environment() { return *environment_; }
  X11Probe& x11() { return probe_; }

  // Types keys (xdotool key names, e.g. "ctrl+shift+k") into the application's window. What the
  // keys do arrives later: the test then waits for it (pages/shared/driver.js has waitFor).
  void press_keys(const std::string& keys);

  // Runs `body` as an async function in the page; the value it returns, as JSON. The page has
  // kScriptDeadline to answer.
  boost::json::value eval(const std::string& body);
  // The same, expecting the script to throw: what it threw, as JSON.
  boost::json::value eval_error(const std::string& body);

 private:
  std::optional<ScriptResult> run(const std::string& body);
  X11Probe probe_;
  std::unique_ptr<HttpServer> server_;
  std::shared_ptr<AppEnvironment> environment_;
  std::unique_ptr<ChildProcess> app_;
  // The engine's processes (the web page's, the network's) that the program started.
  std::vector<int> engine_processes_;
  bool started_ = false;
};

}  // namespace quarnel::testing
