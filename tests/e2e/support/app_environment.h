#pragma once
// A private home for runs of the program under test. Its data, cache and config folders are its
// own (kept for the life of the object, so a test can end the program and start it again on the
// same website data), and so is its session bus, or it has none: a run never meets another
// run's application on a bus, where a second start would become a reopen of the first.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "process.h"

namespace quarnel::testing {

class AppEnvironment {
 public:
  // A private session bus; none (an address where nothing listens); or a private bus that lets
  // no client own a name, so the program cannot register on it.
  enum class Bus { private_bus, none, refusing_names };
  explicit AppEnvironment(Bus bus = Bus::private_bus);
  AppEnvironment(const AppEnvironment&) = delete;
  AppEnvironment& operator=(const AppEnvironment&) = delete;
  ~AppEnvironment();  // stops the bus and removes the folders

  // False when the folders or the bus could not be made; error() says why.
  bool ready() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  const std::filesystem::path& home() const { return home_; }
  std::filesystem::path data_home() const { return home_ / ".local" / "share"; }
  std::filesystem::path cache_home() const { return home_ / ".cache"; }
  // NAME=value entries to add to the program's environment.
  std::vector<std::string> variables() const;
  // Adds a NAME=value entry to those, for the programs started after.
  void add_variable(std::string entry) { extra_variables_.push_back(std::move(entry)); }

 private:
  std::filesystem::path root_;
  std::filesystem::path home_;
  std::string bus_address_;
  std::unique_ptr<ChildProcess> bus_;
  std::string error_;
  std::vector<std::string> extra_variables_;
};

}  // namespace quarnel::testing
