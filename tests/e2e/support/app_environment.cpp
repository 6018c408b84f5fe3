#include "app_environment.h"

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>

#include "wait.h"

namespace quarnel::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

AppEnvironment::AppEnvironment(Bus bus) {
  std::string pattern = (fs::temp_directory_path() / "quarnel-e2e-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    error_ = "cannot make a temporary folder";
    return;
  }
  root_ = pattern;
  home_ = root_ / "home";
  std::error_code error;
  for (const fs::path& folder : {data_home(), cache_home(), home_ / ".config"}) {
    fs::create_directories(folder, error);
  }
  const fs::path socket = root_ / "bus";
  bus_address_ = "unix:path=" + socket.string();
  if (bus == Bus::none) {
    // An address where nothing listens: the program finds no bus (and never starts one of its
    // own, as it might for an unset address).
    return;
  }
  std::vector<std::string> arguments = {"--nofork", "--nopidfile", "--address=" + bus_address_};
  if (bus == Bus::refusing_names) {
    const fs::path config = root_ / "refusing-bus.conf";
    std::ofstream(config)
        << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>)"
        << bus_address_ << R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <deny own="*"/>
  </policy>
</busconfig>
)";
    arguments.insert(arguments.begin(), "--config-file=" + config.string());
  } else {
    arguments.insert(arguments.begin(), "--session");
  }
  bus_ = std::make_unique<ChildProcess>("/usr/bin/dbus-daemon", arguments,
                                        std::vector<std::string>{}, ChildProcess::Group::own);
  // Until its socket is there, or it has ended.
  wait_until([&] { return fs::exists(socket) || bus_->wait(0ms).has_value(); }, kConditionDeadline,
             10ms);
  if (!fs::exists(socket)) {
    error_ = "the private session bus did not start: " + bus_->standard_error();
  }
}

AppEnvironment::~AppEnvironment() {
  if (bus_) {
    // The services the bus started for the program (the accessibility bus and its registry,
    // activated when GTK starts) are in the bus's process group and end with it. Left behind,
    // one outlived the test holding its output open, and CTest waited for it until its limit.
    bus_->signal_group(SIGTERM);
    bus_->wait(5s);
    bus_->signal_group(SIGKILL);
    bus_.reset();
  }
  if (!root_.empty()) {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
}

std::vector<std::string> AppEnvironment::variables() const {
  std::vector<std::string> variables{
      "HOME=" + home_.string(), "XDG_DATA_HOME=" + data_home().string(),
      "XDG_CACHE_HOME=" + cache_home().string(), "XDG_CONFIG_HOME=" + (home_ / ".config").string(),
      "DBUS_SESSION_BUS_ADDRESS=" + bus_address_};
  variables.insert(variables.end(), extra_variables_.begin(), extra_variables_.end());
  return variables;
}

}  // namespace quarnel::testing
