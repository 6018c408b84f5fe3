#pragma once
// Builds the application definition on a worker thread with a large stack.
#include <cstddef>
#include <functional>
#include <string_view>

#include "definition/app_definition.h"

namespace quarnel::app {

inline constexpr std::string_view kWorkerName = "generated halyx context creation";
inline constexpr std::size_t kWorkerStackBytes = 8 * 1024 * 1024;

// What the worker runs: the asset set in, the definition (or the builder's failure) out.
using DefinitionBuilder = std::function<Expected<definition::AppDefinition>(definition::AssetSet)>;

// Starts a thread with the given stack size running `body`; 0 or an errno value. A seam for
// the start-up failure that the system cannot be made to produce on demand.
using ThreadStarter = std::function<int(std::size_t stack_bytes, std::function<void()> body,
                                        std::function<void()>& join)>;
int start_pthread(std::size_t stack_bytes, std::function<void()> body, std::function<void()>& join);

// Runs `build` on the worker and returns its definition. Ends the process with status 101
// when the thread cannot be started or the builder fails.
definition::AppDefinition build_definition_on_worker(DefinitionBuilder build,
                                                     ThreadStarter start = start_pthread);

// "Os { code: N, kind: NAME, message: \"...\" }" for an errno value.
std::string system_error_diagnostic(int code);

}  // namespace quarnel::app
