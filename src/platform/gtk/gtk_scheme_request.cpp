#include "platform/gtk/gtk_scheme_request.h"

#include <algorithm>
#include <array>

#include "base/text/ascii.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_webview.h"
#include "platform/gtk/heap_trim.h"

namespace quarnel::platform::gtk {
namespace {

constexpr gsize kReadChunk = 64 * 1024;

// Capacity for a body that has outgrown `capacity`. Large blocks are mapped on demand, so capacity
// that is reserved but never written costs no memory; growing in large steps means a big body's
// bytes are copied and its fresh pages touched about once instead of twice, which is most of the
// cost of the first large bodies a process receives.
std::size_t grown_capacity(std::size_t capacity, std::size_t needed) {
  constexpr std::size_t kLargestStep = 64 * 1024 * 1024;
  return std::max(needed, std::min(capacity * 16, capacity + kLargestStep));
}

// The body, up to kMaxSchemeBodyBytes; past that the reading stops, and nothing of it is kept.
void read_body(WebKitURISchemeRequest* request, SchemeRequest& into) {
  std::vector<std::uint8_t>& body = into.body;
  // NULL for a request without a body.
  auto stream = GObjectPtr<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));
  if (!stream) {
    return;
  }
  // Read through a chunk so that a small body costs no large zero-filled buffer.
  std::array<std::uint8_t, kReadChunk> chunk;
  for (;;) {
    const gssize read =
        g_input_stream_read(stream.get(), chunk.data(), chunk.size(), nullptr, nullptr);
    if (read <= 0) {
      break;
    }
    const std::size_t needed = body.size() + static_cast<std::size_t>(read);
    if (needed > kMaxSchemeBodyBytes) {
      into.body_too_large = true;
      std::vector<std::uint8_t>().swap(body);
      return;
    }
    if (needed > body.capacity()) {
      body.reserve(grown_capacity(body.capacity(), needed));
    }
    body.insert(body.end(), chunk.begin(), chunk.begin() + read);
  }
}

HttpHeaders read_headers(WebKitURISchemeRequest* request) {
  HttpHeaders headers;
  SoupMessageHeaders* soup = webkit_uri_scheme_request_get_http_headers(request);
  if (soup == nullptr) {
    return headers;
  }
  SoupMessageHeadersIter iter;
  soup_message_headers_iter_init(&iter, soup);
  const char* name = nullptr;
  const char* value = nullptr;
  while (soup_message_headers_iter_next(&iter, &name, &value)) {
    headers.add(name, value);
  }
  return headers;
}

// On the main thread.
void finish(WebKitURISchemeRequest* request, SchemeResponse response) {
  const gsize length = response.body.size();
  if (length >= kLargeBodyBytes) {
    note_large_body();
  }
  auto* heap = new ResponseBody(std::move(response.body));
  const GBytesPtr bytes(g_bytes_new_with_free_func(
      heap->data(), length, +[](gpointer p) { delete static_cast<ResponseBody*>(p); }, heap));
  auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto answer = GObjectPtr<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(length)));
  webkit_uri_scheme_response_set_status(answer.get(), static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* soup = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const HttpHeaderView header : response.headers.entries()) {
    // Both views are NUL-terminated where they end.
    soup_message_headers_append(soup, header.name.data(), header.value.data());
    if (text::equals_ignoring_ascii_case(header.name, "Content-Type")) {
      webkit_uri_scheme_response_set_content_type(answer.get(), header.value.data());
    }
  }
  webkit_uri_scheme_response_set_http_headers(answer.get(), soup);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, answer.get());
}

}  // namespace

void dispatch_scheme_request(WebKitURISchemeRequest* raw_request, const std::string& scheme,
                             MainThread& main_thread) {
  auto request = GObjectPtr<WebKitURISchemeRequest>::ref(raw_request);
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(raw_request);
  GtkNativeWebView* webview = view != nullptr ? GtkNativeWebView::from(view) : nullptr;
  if (webview == nullptr) {
    GErrorPtr error;
    g_set_error_literal(error.out(), G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such web view");
    webkit_uri_scheme_request_finish_error(raw_request, error.get());
    return;
  }

  SchemeRequest incoming;
  const char* method = webkit_uri_scheme_request_get_http_method(raw_request);
  incoming.method = method != nullptr ? method : "GET";
  incoming.uri = webkit_uri_scheme_request_get_uri(raw_request);
  incoming.headers = read_headers(raw_request);
  read_body(raw_request, incoming);
  if (incoming.body.size() >= kLargeBodyBytes) {
    note_large_body();
  }

  SchemeResponder::Sink sink;
  // An answer given on another thread is finished on the main thread; once the run has closed
  // the main thread, it is dropped.
  sink.respond = [request, &main_thread](SchemeResponse response) {
    (void)main_thread.run_here_or_post([request, response = std::move(response)]() mutable {
      finish(request.get(), std::move(response));
    });
  };
  sink.withhold = [request, &main_thread, body_bytes = incoming.body.size()] {
    (void)main_thread.run_here_or_post([request, body_bytes] {
      WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request.get());
      if (GtkNativeWebView* webview = view != nullptr ? GtkNativeWebView::from(view) : nullptr) {
        webview->withhold(request, body_bytes);
      }
    });
  };
  webview->handler().on_scheme_request(scheme, std::move(incoming),
                                       SchemeResponder(std::move(sink)));
}

}  // namespace quarnel::platform::gtk
