// The floor of the page benchmarks: a bare GTK window with a WebKitGTK view, an "ipc" URL
// scheme handler and an "ipc" script message handler that answer a constant, and a small
// page-side shim shaped like the bridge's invoke. Everything the application adds on top of
// the engine (keys, access checks, routing, encoding) is missing here on purpose.
//
// For the large-value figures the scheme also serves three commands that move the same JSON
// text the application's commands move, without looking into it: "echo" answers the request's
// body, "keep" stores it and answers a constant, "give" answers the body kept last.
//
//   quarnel_bare_responder [--read-headers] URL
//
// With --read-headers the scheme handler also walks the request's headers through the
// engine's API, as any bridge that reads them must; the page benchmarks use it to show how much
// of the difference to the floor that reading is.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kAnswer[] = "\"0.1.0\"";

// Offers window.__bare.scheme(cmd, payload) and window.__bare.channel(cmd, payload), both
// resolving with the native side's answer.
constexpr char kShim[] = R"JS(
(() => {
  const callbacks = new Map();
  let next = 1;
  window.__bareRun = (id, value) => {
    const resolve = callbacks.get(id);
    callbacks.delete(id);
    if (resolve) resolve(value);
  };
  const raw = (payload) => payload instanceof Uint8Array || payload instanceof ArrayBuffer;
  window.__bare = {
    scheme(cmd, payload) {
      return fetch("ipc://localhost/" + encodeURIComponent(cmd), {
        method: "POST",
        body: raw(payload) ? payload : JSON.stringify(payload ?? {}),
        headers: { "Content-Type": raw(payload) ? "application/octet-stream" : "application/json",
                   "Halyx-Callback": "1", "Halyx-Error": "2", "Halyx-Invoke-Key": "k" },
      }).then((response) => response.json());
    },
    channel(cmd, payload) {
      return new Promise((resolve) => {
        const callback = next++;
        callbacks.set(callback, resolve);
        window.webkit.messageHandlers.ipc.postMessage(JSON.stringify(
          { cmd, callback, error: callback, payload: payload ?? {}, options: {} }));
      });
    },
  };
})();
)JS";

void add_cors_headers(SoupMessageHeaders* headers) {
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  soup_message_headers_append(headers, "Access-Control-Expose-Headers", "Halyx-Response");
}

void drain_body(WebKitURISchemeRequest* request) {
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (stream == nullptr) {
    return;
  }
  static char buffer[64 * 1024];
  while (g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr) > 0) {
  }
  g_object_unref(stream);
}

// Walks the request headers without keeping them; the sum only keeps the walk from being
// optimised away.
void read_headers(WebKitURISchemeRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  if (headers == nullptr) {
    return;
  }
  SoupMessageHeadersIter iter;
  soup_message_headers_iter_init(&iter, headers);
  const char* name = nullptr;
  const char* value = nullptr;
  static volatile std::size_t seen = 0;
  while (soup_message_headers_iter_next(&iter, &name, &value)) {
    seen = seen + std::strlen(name) + std::strlen(value);
  }
}

// The whole body, read in 64 KiB chunks into one growing buffer.
GBytes* read_body(WebKitURISchemeRequest* request) {
  GByteArray* body = g_byte_array_new();
  if (GInputStream* stream = webkit_uri_scheme_request_get_http_body(request)) {
    static guint8 buffer[64 * 1024];
    gssize read = 0;
    while ((read = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr)) > 0) {
      g_byte_array_append(body, buffer, static_cast<guint>(read));
    }
    g_object_unref(stream);
  }
  return g_byte_array_free_to_bytes(body);
}

// The body kept by the last "keep" command.
GBytes* kept_body = nullptr;

enum class Command { constant, echo, keep, give };

Command command_of(WebKitURISchemeRequest* request) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (path == nullptr) {
    return Command::constant;
  }
  if (std::strcmp(path, "/echo") == 0) {
    return Command::echo;
  }
  if (std::strcmp(path, "/keep") == 0) {
    return Command::keep;
  }
  if (std::strcmp(path, "/give") == 0) {
    return Command::give;
  }
  return Command::constant;
}

// The body of a large-value command's answer; nullptr when the answer is the constant.
GBytes* moved_body(WebKitURISchemeRequest* request) {
  switch (command_of(request)) {
    case Command::echo:
      return read_body(request);
    case Command::keep:
      if (kept_body != nullptr) {
        g_bytes_unref(kept_body);
      }
      kept_body = read_body(request);
      return nullptr;
    case Command::give:
      drain_body(request);
      return kept_body != nullptr ? g_bytes_ref(kept_body) : nullptr;
    case Command::constant:
      drain_body(request);
      return nullptr;
  }
  return nullptr;
}

void answer_scheme(WebKitURISchemeRequest* request, gpointer read_headers_too) {
  const bool preflight =
      std::strcmp(webkit_uri_scheme_request_get_http_method(request), "OPTIONS") == 0;
  if (read_headers_too != nullptr) {
    read_headers(request);
  }
  GBytes* moved = nullptr;
  if (preflight) {
    drain_body(request);
  } else {
    moved = moved_body(request);
  }
  // The constant answer takes the same path as before the large-value commands existed.
  const char* body = preflight ? "" : kAnswer;
  GInputStream* stream =
      moved != nullptr ? g_memory_input_stream_new_from_bytes(moved)
                       : g_memory_input_stream_new_from_data(body, std::strlen(body), nullptr);
  const gint64 length = moved != nullptr ? static_cast<gint64>(g_bytes_get_size(moved))
                                         : static_cast<gint64>(std::strlen(body));
  if (moved != nullptr) {
    g_bytes_unref(moved);
  }
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  add_cors_headers(headers);
  if (preflight) {
    soup_message_headers_append(headers, "Access-Control-Allow-Headers", "*");
  } else {
    soup_message_headers_append(headers, "Halyx-Response", "ok");
    webkit_uri_scheme_response_set_content_type(response, "application/json");
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void answer_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer view) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  char* text = jsc_value_to_string(value);
  const char* callback = std::strstr(text, "\"callback\":");
  const long id = callback != nullptr ? std::strtol(callback + 11, nullptr, 10) : 0;
  g_free(text);
  const std::string script = "window.__bareRun(" + std::to_string(id) + ", " + kAnswer + ")";
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script.data(),
                                      static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const bool read_headers_too = argc == 3 && std::strcmp(argv[1], "--read-headers") == 0;
  if (argc != 2 && !read_headers_too) {
    g_printerr("usage: %s [--read-headers] URL\n", argv[0]);
    return 2;
  }
  const char* url = argv[argc - 1];
  gtk_init(&argc, &argv);
  WebKitWebContext* context = webkit_web_context_get_default();
  // Any non-null pointer says "read the headers".
  static int read_headers_flag = 1;
  webkit_web_context_register_uri_scheme(context, "ipc", answer_scheme,
                                         read_headers_too ? &read_headers_flag : nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "ipc");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "ipc");

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitUserScript* shim =
      webkit_user_script_new(kShim, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, shim);
  webkit_user_script_unref(shim);
  webkit_user_content_manager_register_script_message_handler(content, "ipc");
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
  g_signal_connect(content, "script-message-received::ipc", G_CALLBACK(answer_message), view);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Quarnel floor");
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
