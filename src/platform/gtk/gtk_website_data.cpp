/*
 * Builds a web context on top of a data manager whose folders are prepared first, so the engine is
 * only ever pointed at folders that are ready.
 */
#include "platform/gtk/gtk_website_data.h"

#include "platform/gtk/website_data_folders.h"

namespace quarnel::platform::gtk {

GObjectPtr<WebKitWebContext> make_persistent_web_context(const std::string& folder_name) {
  const WebsiteDataFolders folders =
      prepare_website_data_folders(g_get_user_data_dir(), g_get_user_cache_dir(), folder_name);
  auto manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(
      webkit_website_data_manager_new("base-data-directory", folders.data.c_str(),
                                      "base-cache-directory", folders.cache.c_str(), nullptr));
  // Borrowed from the data manager, so it is not adopted here.
  WebKitCookieManager* cookies = webkit_website_data_manager_get_cookie_manager(manager.get());
  // The base directories do not cover cookies: without this call WebKit keeps them in memory only.
  webkit_cookie_manager_set_persistent_storage(cookies, (folders.data / "cookies.sqlite").c_str(),
                                               WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  // The engine's default, stated: a site's cookies are not kept when it is embedded in another.
  webkit_cookie_manager_set_accept_policy(cookies, WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY);
  return GObjectPtr<WebKitWebContext>::adopt(
      webkit_web_context_new_with_website_data_manager(manager.get()));
}

}  // namespace quarnel::platform::gtk
