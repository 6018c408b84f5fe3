#pragma once
// The "path" module: path arithmetic on "/"-separated texts and the well-known folders.
#include <memory>
#include <string_view>

#include "bridge/command_module.h"
#include "commands/path/base_directory.h"

namespace quarnel::commands {

// Serves, on the calling thread, each answering a string (is_absolute a boolean):
//   resolve_directory  "directory" (1..23), "path" (string, optional)
//   resolve            "paths" (strings), from the process's working folder
//   normalize, dirname, extname, is_absolute   "path"
//   join               "paths"
//   basename           "path", "ext" (string, optional)
// The texts themselves are worked out by commands/path/path_text.h and base_directory.h.
class PathModule final : public bridge::CommandModule {
 public:
  explicit PathModule(std::unique_ptr<const path::FolderSource> folders)
      : folders_(std::move(folders)) {}

  std::string_view name() const override { return "path"; }
  bool handle(std::string_view command, bridge::Invocation& call) override;

 private:
  std::unique_ptr<const path::FolderSource> folders_;
};

}  // namespace quarnel::commands
