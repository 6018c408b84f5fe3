#include "commands/command_support.h"

namespace quarnel::commands {

namespace json = boost::json;

// An empty label counts as absent: with `own` "main", a label of "" gives "main" and "settings"
// gives "settings".
std::string target_label(const std::optional<std::string>& label, std::string_view own) {
  return label && !label->empty() ? *label : std::string(own);
}

Expected<json::value> ask_main_thread(AppRuntime& runtime,
                                      const std::function<Expected<json::value>()>& question) {
  auto answer = runtime.main_thread().call(question);
  // A failure reported by call() gets the prefix; otherwise its result is passed on as it is.
  if (!answer) {
    return fail("runtime error: " + answer.error());
  }
  return std::move(*answer);
}

}  // namespace quarnel::commands
