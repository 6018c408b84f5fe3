#pragma once
// A window record of the configuration, as the window system is asked to make it: the window's
// own spec and its web view's.
#include <string>

#include "base/url/url.h"
#include "definition/app_definition.h"
#include "platform/window_system.h"

namespace quarnel::shell {

// A record without an icon of its own gets the definition's default window icon.
platform::WindowSpec window_spec_of(const definition::WindowSettings& settings,
                                    const definition::AppDefinition& app);

// The web view starts at `start`, with the bridge's scripts for this window (carrying the
// invoke key) placed into every page, and the bridge's schemes and message handler.
platform::WebViewSpec webview_spec_of(const definition::WindowSettings& settings,
                                      const url::Url& start, const std::string& invoke_key,
                                      const definition::AppDefinition& app);

}  // namespace quarnel::shell
