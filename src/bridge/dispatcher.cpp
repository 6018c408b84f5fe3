#include "bridge/dispatcher.h"

#include <cstdio>

namespace quarnel::bridge {

Expected<void> ModuleRegistry::add(std::unique_ptr<CommandModule> module) {
  if (!module) {
    return fail("a command module must not be null");
  }
  const std::string_view name = module->name();
  if (names_.contains(name)) {
    return fail("command module " + std::string(name) + " is already registered");
  }
  names_.emplace(name);
  modules_.push_back(std::move(module));
  return {};
}

CommandModule* ModuleRegistry::find(std::string_view name) const {
  for (const auto& module : modules_) {
    if (module->name() == name) {
      return module.get();
    }
  }
  return nullptr;
}

std::vector<std::string_view> ModuleRegistry::order() const {
  std::vector<std::string_view> out;
  out.reserve(modules_.size());
  for (const auto& module : modules_) {
    out.push_back(module->name());
  }
  return out;
}

Dispatcher::Dispatcher(std::string invoke_key, LocalPageRule local_pages,
                       const definition::AccessPolicy& policy, ModuleRegistry modules)
    : invoke_key_(std::move(invoke_key)),
      local_pages_(std::move(local_pages)),
      policy_(policy),
      modules_(std::move(modules)) {}

std::span<const std::string_view> Dispatcher::byte_array_keys(std::string_view command_key) const {
  const std::optional<ModuleCommand> parts = split_command(command_key);
  if (!parts) {
    return {};
  }
  const CommandModule* module = modules_.find(parts->module);
  return module != nullptr ? module->byte_array_keys(parts->command)
                           : std::span<const std::string_view>();
}

Expected<std::vector<std::uint8_t>> take_byte_array_arg(Invocation& call, std::string_view key) {
  auto& arrays = call.request.byte_arrays;
  for (auto array = arrays.begin(); array != arrays.end(); ++array) {
    if (array->key == key) {
      std::vector<std::uint8_t> bytes = std::move(array->bytes);
      arrays.erase(array);
      return bytes;
    }
  }
  return arg<std::vector<std::uint8_t>>(call.request.body, call.command, key);
}

void Dispatcher::refuse_wrong_key(Responder& responder) {
  std::fwrite(kWrongKeyDiagnostic.data(), 1, kWrongKeyDiagnostic.size(), stderr);
  responder.withhold();
}

void Dispatcher::dispatch(BridgeRequest request, CallerContext caller, Responder responder) const {
  if (!accepts_key(request.invoke_key)) {
    refuse_wrong_key(responder);
    return;
  }

  Decision decision =
      authorize({request.command_key, request.url, caller.window_label, caller.webview_label},
                local_pages_, policy_, modules_.names());

  if (auto* refused = std::get_if<Refused>(&decision)) {
    responder.reject(refused->text);
    return;
  }
  if (auto* application = std::get_if<ToApplication>(&decision)) {
    responder.reject(command_not_found_text(application->command));
    return;
  }

  auto& to_module = std::get<ToModule>(decision);
  CommandModule* module = modules_.find(to_module.module);
  if (module == nullptr) {  // authorize() only routes to registered names
    responder.reject(module_not_found_text(to_module.module));
    return;
  }
  Invocation call{std::move(request),
                  std::move(to_module.command),
                  std::string(caller.window_label),
                  std::string(caller.webview_label),
                  std::move(responder),
                  caller.document};
  if (!module->handle(call.command, call)) {
    call.responder.reject(command_not_found_text(call.command));
  }
}

void serve_scheme_request(const Dispatcher& dispatcher, platform::SchemeRequest request,
                          CallerContext caller, platform::SchemeResponder responder) {
  // An answer lost on some path is still one the page can read, like every other one.
  responder.set_dropped_answer([] { return scheme_failure(500, platform::kDroppedAnswerText); });
  if (request.method == "OPTIONS") {
    responder.respond(scheme_options_response());
    return;
  }
  if (request.method != "POST") {
    responder.respond(scheme_failure(405, "only POST and OPTIONS are allowed"));
    return;
  }
  auto call = read_keyed_scheme_request(
      std::move(request),
      [&dispatcher](std::string_view key) { return dispatcher.accepts_key(key); },
      [&dispatcher](std::string_view command_key) {
        return dispatcher.byte_array_keys(command_key);
      });
  if (!call) {
    responder.respond(scheme_failure(500, call.error()));
    return;
  }
  Responder answer = Responder::over_scheme(std::move(responder));
  if (!*call) {
    Dispatcher::refuse_wrong_key(answer);
    return;
  }
  dispatcher.dispatch(std::move(**call), std::move(caller), std::move(answer));
}

void serve_channel_message(const Dispatcher& dispatcher, std::string_view text,
                           const url::Url& page_url, CallerContext caller, ScriptEvaluator answer) {
  auto call = read_channel_message(text, page_url);
  if (!call) {
    if (answer) {
      answer(console_error_script(call.error()));
    }
    return;
  }
  Responder responder = Responder::over_script(std::move(answer), call->callback, call->error);
  dispatcher.dispatch(std::move(*call), std::move(caller), std::move(responder));
}

}  // namespace quarnel::bridge
