// The page's path commands, run by the path module on arguments built from the input and on
// folders that the input chooses (home present or not, any folder texts).
//
// Input layout: a selector byte (command, argument form), the folder texts, then either the
// arguments' values (structured form) or a JSON body as text (raw form, the rest).
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>

#include "bridge/invocation.h"
#include "commands/path/base_directory.h"
#include "commands/path_module.h"

namespace {

namespace json = boost::json;
using namespace quarnel;

constexpr std::array<std::string_view, 9> kCommands{
    "resolve_directory", "resolve",  "normalize",   "join",   "dirname",
    "extname",           "basename", "is_absolute", "unknown"};

class InputFolders final : public path::FolderSource {
 public:
  explicit InputFolders(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) {
      home_ = input.ConsumeRandomLengthString(64);
    }
    temp_ = input.ConsumeRandomLengthString(64);
    if (input.ConsumeBool()) {
      resource_ = input.ConsumeRandomLengthString(64);
    }
    bundle_ = input.ConsumeRandomLengthString(32);
  }

  std::optional<std::string> home_folder() const override { return home_; }
  std::string temp_folder() const override { return temp_; }
  Expected<std::string> resource_folder() const override {
    if (!resource_) {
      return fail("No such file or directory (os error 2)");
    }
    return *resource_;
  }
  std::string bundle_identifier() const override { return bundle_; }

 private:
  std::optional<std::string> home_;
  std::string temp_;
  std::optional<std::string> resource_;
  std::string bundle_;
};

// A string most of the time, now and then a value of another shape.
json::value text_or_other(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 7)) {
    case 0:
      return nullptr;
    case 1:
      return input.ConsumeIntegral<std::int64_t>();
    default:
      return json::string(input.ConsumeRandomLengthString(96));
  }
}

json::object structured_arguments(FuzzedDataProvider& input) {
  json::object body;
  if (input.ConsumeBool()) {
    body["path"] = text_or_other(input);
  }
  if (input.ConsumeBool()) {
    json::array paths;
    const int count = input.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < count; ++i) {
      paths.push_back(text_or_other(input));
    }
    body["paths"] = std::move(paths);
  }
  if (input.ConsumeBool()) {
    body["ext"] = text_or_other(input);
  }
  if (input.ConsumeBool()) {
    body["directory"] = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::int64_t>(-1, 25)
                                            : input.ConsumeIntegral<std::int64_t>();
  }
  return body;
}

bridge::RequestBody raw_arguments(FuzzedDataProvider& input) {
  auto bytes = input.ConsumeRemainingBytes<std::uint8_t>();
  boost::system::error_code ec;
  json::value parsed =
      json::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), ec);
  if (ec) {
    return bytes;  // not JSON: sent as a bytes payload
  }
  return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto selector = input.ConsumeIntegral<std::uint8_t>();
  const std::string_view command = kCommands[(selector & 0x7f) % kCommands.size()];
  commands::PathModule module(std::make_unique<InputFolders>(input));

  bridge::Invocation call;
  call.command = std::string(command);
  call.request.command_key = "plugin:path|" + call.command;
  call.request.body =
      (selector & 0x80) ? raw_arguments(input) : bridge::RequestBody(structured_arguments(input));
  std::optional<std::string> answer;
  call.responder = bridge::Responder::over_script(
      [&answer](std::string script) { answer = std::move(script); }, 1, 2);

  const bool served = module.handle(call.command, call);
  // The module answers on the calling thread: every name it serves has its answer now.
  if (served != (command != "unknown") || served != answer.has_value() ||
      served != call.responder.answered()) {
    __builtin_trap();
  }
  return 0;
}
