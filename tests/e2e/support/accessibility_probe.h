#pragma once
// What a screen reader reads of the programs in a test's environment, through AT-SPI: the
// accessible objects of every application, with their roles, names and states.
#include <boost/json.hpp>
#include <functional>
#include <string>
#include <vector>

#include "app_environment.h"

namespace quarnel::testing {

class AccessibilityProbe {
 public:
  // Asks `environment`'s session bus for its accessibility bus (which starts it) and names that
  // bus in the environment of the programs started there after, so that they and the probe
  // meet on it whatever another run left on the display.
  explicit AccessibilityProbe(AppEnvironment& environment);

  // False when the accessibility bus could not be had; error() says why.
  bool ready() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Every application's objects as a tree of {"role", "name", "states", "children"}; null when
  // they could not be read.
  boost::json::value tree();

 private:
  std::string run(const std::string& command, int& status);
  std::vector<std::string> environment_;
  std::string error_;
};

using AccessibleMatch = std::function<bool(const boost::json::object&)>;

// The objects of `tree` for which `match` holds, depth first.
std::vector<boost::json::object> accessible_objects(const boost::json::value& tree,
                                                    const AccessibleMatch& match);
// Whether an object's states include `state` ("focused", "showing", "selected", "active").
bool has_state(const boost::json::object& object, const std::string& state);
// The names of an object's children, in order.
std::vector<std::string> child_names(const boost::json::object& object);

}  // namespace quarnel::testing
