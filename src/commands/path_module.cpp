#include "commands/path_module.h"

#include <optional>
#include <string>
#include <vector>

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>
#include <boost/json/value_to.hpp>

#include "commands/path/path_text.h"
#include "commands/path/system_folders.h"

namespace quarnel::commands {
namespace {

namespace json = boost::json;

// The "directory" argument: an integer whose out-of-range cause names the accepted numbers.
struct DirectoryNumber {
  path::BaseDirectory directory;
};

Expected<DirectoryNumber> decode_arg(const json::value& value, bridge::ArgTag<DirectoryNumber>) {
  auto number = bridge::decode_arg(value, bridge::ArgTag<std::int64_t>{});
  if (!number) {
    return fail(std::move(number).error());
  }
  auto directory = path::base_directory_from_number(*number);
  if (!directory) {
    return fail(std::move(directory).error());
  }
  return DirectoryNumber{*directory};
}

void answer_text(bridge::Invocation& call, const Expected<std::string>& text) {
  if (!text) {
    call.responder.reject(text.error());
    return;
  }
  call.responder.respond(
      bridge::BridgeResponse::json_text(json::serialize(json::string_view(*text))));
}

// Reads argument `key` as a T and hands it to `work`, or answers the argument error.
template <class T, class Work>
void with_arg(bridge::Invocation& call, std::string_view key, Work&& work) {
  auto value = bridge::arg<T>(call, key);
  if (!value) {
    call.responder.reject(value.error());
    return;
  }
  work(*value);
}

void resolve_directory(bridge::Invocation& call, const path::FolderSource& folders) {
  auto directory = bridge::arg<DirectoryNumber>(call, "directory");
  if (!directory) {
    call.responder.reject(directory.error());
    return;
  }
  auto relative = bridge::optional_arg<std::string>(call, "path");
  if (!relative) {
    call.responder.reject(relative.error());
    return;
  }
  answer_text(call, path::resolve_directory(directory->directory, *relative, folders));
}

void resolve(bridge::Invocation& call) {
  with_arg<std::vector<std::string>>(call, "paths", [&](const std::vector<std::string>& paths) {
    auto working = path::current_working_folder();
    if (!working) {
      call.responder.reject(working.error());
      return;
    }
    answer_text(call, path::resolve(paths, *working));
  });
}

void basename(bridge::Invocation& call) {
  auto text = bridge::arg<std::string>(call, "path");
  if (!text) {
    call.responder.reject(text.error());
    return;
  }
  auto ext = bridge::optional_arg<std::string>(call, "ext");
  if (!ext) {
    call.responder.reject(ext.error());
    return;
  }
  answer_text(call, path::basename(*text, *ext));
}

// A command of one "path" argument answering a text.
template <class Operation>
void on_path(bridge::Invocation& call, Operation&& operation) {
  with_arg<std::string>(call, "path",
                        [&](const std::string& text) { answer_text(call, operation(text)); });
}

}  // namespace

bool PathModule::handle(std::string_view command, bridge::Invocation& call) {
  if (command == "resolve_directory") {
    resolve_directory(call, *folders_);
  } else if (command == "resolve") {
    resolve(call);
  } else if (command == "normalize") {
    on_path(call,
            [](const std::string& text) -> Expected<std::string> { return path::normalize(text); });
  } else if (command == "join") {
    with_arg<std::vector<std::string>>(call, "paths", [&](const std::vector<std::string>& paths) {
      answer_text(call, path::join(paths));
    });
  } else if (command == "dirname") {
    on_path(call, [](const std::string& text) { return path::dirname(text); });
  } else if (command == "extname") {
    on_path(call, [](const std::string& text) { return path::extname(text); });
  } else if (command == "basename") {
    basename(call);
  } else if (command == "is_absolute") {
    with_arg<std::string>(call, "path", [&](const std::string& text) {
      call.responder.respond(
          bridge::BridgeResponse::json_text(path::is_absolute(text) ? "true" : "false"));
    });
  } else {
    return false;
  }
  return true;
}

}  // namespace quarnel::commands
