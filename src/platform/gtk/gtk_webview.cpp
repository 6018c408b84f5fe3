#include "platform/gtk/gtk_webview.h"

#include <cmath>

#include "base/url/url.h"
#include "platform/content_security_policy.h"
#include "platform/gtk/context_menu_filter.h"
#include "platform/gtk/page_first_window.h"
#include "platform/gtk/ticketed_channel.h"
#include "platform/navigation_rule.h"

namespace quarnel::platform::gtk {
namespace {

constexpr const char* kSelfKey = "quarnel-native-webview";
// Unanswered scheme requests kept per web view, by number and by the body bytes they pin in
// memory; a page cannot grow either without bound.
constexpr std::size_t kMaxWithheldRequests = 64;
constexpr std::size_t kMaxWithheldBodyBytes = 4 * 1024 * 1024;

GdkAtom uri_list_atom() {
  return gdk_atom_intern_static_string("text/uri-list");
}

// Whether a drag offers files.
bool offers_files(GdkDragContext* context) {
  for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next) {
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list_atom()) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> dropped_paths(GtkSelectionData* data) {
  std::vector<std::string> paths;
  const GStrvPtr uris(gtk_selection_data_get_uris(data));
  for (gchar** uri = uris.get(); uri != nullptr && *uri != nullptr; ++uri) {
    if (const GCharPtr path{g_filename_from_uri(*uri, nullptr, nullptr)}) {
      paths.emplace_back(path.get());
    }
  }
  return paths;
}

int scale_of(GtkWidget* widget) {
  return gtk_widget_get_scale_factor(widget);
}

void add_user_script(WebKitUserContentManager* manager, const std::string& source) {
  const GOwnedPtr<WebKitUserScript, webkit_user_script_unref> script(
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  webkit_user_content_manager_add_script(manager, script.get());
}

// Turns off the engine's speculative connection on link clicks. On a click of an http(s) link
// aimed at this frame or at a new window, the engine opens a connection to the link's server on
// its own, whatever "decide-policy" and "create" answer (even for a script's click that never
// reaches them as a new-window request). A new window is always declined here, so that connection
// is never used: it only sits open on the server, and a server that serves one connection at a time
// waits on it while the page's own requests queue behind it, which from the page looks as if its
// scripts stopped. Same-frame navigations lose nothing that matters, and <link rel=preconnect>
// hints (gated by the same switch) are only hints.
void disable_link_preconnect(WebKitSettings* settings) {
  const GOwnedPtr<WebKitFeatureList, webkit_feature_list_unref> features(
      webkit_settings_get_all_features());
  for (gsize i = 0; i < webkit_feature_list_get_length(features.get()); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features.get(), i);
    if (g_strcmp0(webkit_feature_get_identifier(feature), "LinkPreconnect") == 0) {
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
  }
}

// What a media request asks for, and from whom. The engine does not say which frame asks;
// camera, microphone and screen capture are off in other-origin frames unless the page
// delegates them (the engine applies the permissions policy), so the request is the showing
// document's, in the name of its security origin ("null" for a sandboxed one).
MediaRequest media_request(WebKitUserMediaPermissionRequest* request, const PageDocument& page) {
  MediaRequest out;
  out.origin = security_origin(page.address, page.opaque_origin);
  out.screen = webkit_user_media_permission_is_for_display_device(request);
  out.camera = !out.screen && webkit_user_media_permission_is_for_video_device(request);
  out.microphone = webkit_user_media_permission_is_for_audio_device(request);
  return out;
}

// Whether the document that has just committed was served sandboxed (an opaque origin).
bool served_sandboxed(WebKitWebView* view) {
  WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
  WebKitURIResponse* response = resource ? webkit_web_resource_get_response(resource) : nullptr;
  SoupMessageHeaders* headers = response ? webkit_uri_response_get_http_headers(response) : nullptr;
  if (headers == nullptr) {
    return false;
  }
  const char* policy = soup_message_headers_get_list(headers, "Content-Security-Policy");
  return policy != nullptr && sandboxes_origin(policy);
}

std::string new_request_key() {
  std::array<std::uint8_t, 16> bytes{};
  if (!system_random().fill(bytes)) {
    return {};
  }
  constexpr char kDigits[] = "0123456789abcdef";
  std::string key;
  for (const std::uint8_t byte : bytes) {
    key += kDigits[byte >> 4];
    key += kDigits[byte & 0xf];
  }
  return key;
}

// Whether two addresses are the same once both are written the standard way.
bool same_address(const std::string& a, const std::string& b) {
  const auto first = url::Url::parse(a);
  const auto second = url::Url::parse(b);
  return first && second ? first->href() == second->href() : a == b;
}

}  // namespace

GtkNativeWebView::GtkNativeWebView(const WebViewSpec& spec, const GtkOptions& options,
                                   WebViewHandler& handler, WebKitWebContext* context)
    : handler_(handler),
      frontend_address_(options.frontend_address),
      content_manager_(
          GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new())),
      guarded_schemes_(spec.guarded_schemes),
      request_key_(new_request_key()) {
  // First of all: the document's origin, before anything of the page can change what it reads.
  add_user_script(content_manager_.get(), document_origin_script());
  // The key reports come from the program's own script in the top-level document, in a script
  // world of its own: the handler exists only there, so neither the page's scripts nor any
  // frame can post a report.
  const GOwnedPtr<WebKitUserScript, webkit_user_script_unref> key_report(
      webkit_user_script_new_for_world(
          key_report_script().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kKeyReportWorld, nullptr, nullptr));
  webkit_user_content_manager_add_script(content_manager_.get(), key_report.get());
  g_signal_connect(content_manager_.get(),
                   (std::string("script-message-received::") + kKeyReportHandler).c_str(),
                   G_CALLBACK(&GtkNativeWebView::on_key_report), this);
  webkit_user_content_manager_register_script_message_handler_in_world(
      content_manager_.get(), kKeyReportHandler, kKeyReportWorld);
  if (!spec.message_handler.empty()) {
    add_user_script(content_manager_.get(),
                    ticketed_channel_script(spec.message_handler, request_key_));
  }
  for (const auto& source : spec.user_scripts) {
    add_user_script(content_manager_.get(), source);
  }
  if (!spec.message_handler.empty()) {
    const std::string signal = "script-message-received::" + spec.message_handler;
    g_signal_connect(content_manager_.get(), signal.c_str(),
                     G_CALLBACK(&GtkNativeWebView::on_script_message), this);
    webkit_user_content_manager_register_script_message_handler(content_manager_.get(),
                                                                spec.message_handler.c_str());
  }

  const auto owned_settings = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
  WebKitSettings* settings = owned_settings.get();
  webkit_settings_set_enable_tabs_to_links(settings, TRUE);
  // The inspector ("Inspect Element" in the context menu) only in developer builds.
  webkit_settings_set_enable_developer_extras(settings, options.developer_tools ? TRUE : FALSE);
  webkit_settings_set_enable_javascript(settings, spec.javascript_disabled ? FALSE : TRUE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_media_stream(settings, TRUE);
  disable_link_preconnect(settings);
  if (spec.user_agent) {
    webkit_settings_set_user_agent(settings, spec.user_agent->c_str());
  }

  GtkWidget* widget = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,                          //
                   "user-content-manager", content_manager_.get(), "settings", settings,  //
                   "is-ephemeral", spec.incognito ? TRUE : FALSE, nullptr));
  g_object_ref_sink(widget);  // the floating reference becomes the one view_ holds
  view_ = GObjectPtr<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(widget));
  g_object_set_data(G_OBJECT(widget), kSelfKey, this);

  g_signal_connect(widget, "load-changed", G_CALLBACK(&GtkNativeWebView::on_load_changed), this);
  g_signal_connect(widget, "notify::uri", G_CALLBACK(&GtkNativeWebView::on_uri_changed), this);
  g_signal_connect(widget, "web-process-terminated",
                   G_CALLBACK(&GtkNativeWebView::on_web_process_terminated), this);
  g_signal_connect(widget, "decide-policy", G_CALLBACK(&GtkNativeWebView::on_decide_policy), this);
  g_signal_connect(widget, "create", G_CALLBACK(&GtkNativeWebView::on_create), this);
  g_signal_connect(widget, "permission-request",
                   G_CALLBACK(&GtkNativeWebView::on_permission_request), this);
  g_signal_connect(widget, "button-press-event", G_CALLBACK(&GtkNativeWebView::on_button), this);
  g_signal_connect(widget, "context-menu",
                   G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                  WebKitHitTestResult*, gpointer) {
                     remove_unhonoured_items(menu);
                     return FALSE;  // shown
                   }),
                   nullptr);
  if (spec.drag_drop_enabled) {
    // Connected before the engine's own class handlers run, which a handled drag skips.
    g_signal_connect(widget, "drag-motion", G_CALLBACK(&GtkNativeWebView::on_drag_motion), this);
    g_signal_connect(widget, "drag-leave", G_CALLBACK(&GtkNativeWebView::on_drag_leave), this);
    g_signal_connect(widget, "drag-drop", G_CALLBACK(&GtkNativeWebView::on_drag_drop), this);
    g_signal_connect(widget, "drag-data-received",
                     G_CALLBACK(&GtkNativeWebView::on_drag_data_received), this);
  }
  g_signal_connect(widget, "button-release-event", G_CALLBACK(&GtkNativeWebView::on_button), this);
}

GtkNativeWebView::~GtkNativeWebView() {
  cancel_pending_leave();
  if (view_) {
    g_signal_handlers_disconnect_by_data(view_.get(), this);
    g_object_set_data(G_OBJECT(view_.get()), kSelfKey, nullptr);
  }
  if (content_manager_) {
    g_signal_handlers_disconnect_by_data(content_manager_.get(), this);
  }
}

GtkNativeWebView* GtkNativeWebView::from(WebKitWebView* view) {
  return static_cast<GtkNativeWebView*>(g_object_get_data(G_OBJECT(view), kSelfKey));
}

void GtkNativeWebView::load(const std::string& url) {
  program_load_ = url;
  webkit_web_view_load_uri(view_.get(), url.c_str());
}

void GtkNativeWebView::withhold(GObjectPtr<WebKitURISchemeRequest> request,
                                std::size_t body_bytes) {
  withheld_.push_back({std::move(request), body_bytes});
  withheld_bytes_ += body_bytes;
  // The newest request stays even when it alone is over the byte bound.
  while (withheld_.size() > kMaxWithheldRequests ||
         (withheld_.size() > 1 && withheld_bytes_ > kMaxWithheldBodyBytes)) {
    GErrorPtr error;
    g_set_error_literal(error.out(), G_IO_ERROR, G_IO_ERROR_CANCELLED, "request withheld");
    webkit_uri_scheme_request_finish_error(withheld_.front().request.get(), error.get());
    withheld_bytes_ -= withheld_.front().body_bytes;
    withheld_.pop_front();
  }
}

void GtkNativeWebView::evaluate_script(std::string script) {
  if (!committed_) {
    held_scripts_.push_back(std::move(script));
    return;
  }
  webkit_web_view_evaluate_javascript(view_.get(), script.data(),
                                      static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

void GtkNativeWebView::evaluate_script_in(DocumentId document, std::string script) {
  const PageDocument& showing = documents_.showing();
  if (!committed_ || document != showing.id) {
    return;
  }
  // The content process may hold a newer document than the last commit reported here; the
  // script checks it reached a document of the origin it was meant for.
  run_in_page(
      in_document(security_origin(documents_.start_address(), showing.opaque_origin), script));
}

PageDocument GtkNativeWebView::document() const {
  return documents_.showing();
}

void GtkNativeWebView::run_in_page(const std::string& script) {
  webkit_web_view_evaluate_javascript(view_.get(), script.data(),
                                      static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

std::string GtkNativeWebView::url() const {
  return documents_.address();
}

void GtkNativeWebView::reload() {
  // After the content process died, loading the current address again is what brings the page
  // back; a plain reload may find nothing to reload.
  const std::string current = url();
  if (current.empty()) {
    webkit_web_view_reload(view_.get());
  } else {
    load(current);
  }
}

PhysicalPosition GtkNativeWebView::position() const {
  // The web view fills the window's content area, which is where positions are measured from.
  return {0, 0};
}

PhysicalSize GtkNativeWebView::size() const {
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget(), &allocation);
  const int scale = scale_of(widget());
  return {static_cast<std::uint32_t>(std::max(allocation.width, 0) * scale),
          static_cast<std::uint32_t>(std::max(allocation.height, 0) * scale)};
}

void GtkNativeWebView::on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                         gpointer data) {
  auto* self = static_cast<GtkNativeWebView*>(data);
  auto post = read_channel_post(webkit_javascript_result_get_js_value(result), self->documents_,
                                self->request_key_);
  switch (post.kind) {
    case ChannelPost::Kind::message:
      self->handler_.on_script_message(std::move(post.text), post.sender);
      break;
    case ChannelPost::Kind::ticket_request:
      // The top document's own script asks. The ticket goes to the document showing, the only one
      // it is good for, which takes it only if it is of that document's origin. From now on every
      // commit hands one over unasked.
      self->channel_in_use_ = true;
      self->hand_over_ticket();
      break;
    case ChannelPost::Kind::unserved:
      // Posted by a document gone long ago, or past the channel's own script (a frame below the
      // top one has none, nor its request key): it is not served, and there is no one to answer.
      break;
  }
}

void GtkNativeWebView::hand_over_ticket() {
  if (documents_.ticket().empty()) {
    return;  // it has none: the channel stays shut until the next commit
  }
  run_in_page(ticket_delivery_script(
      documents_.ticket(),
      security_origin(documents_.start_address(), documents_.showing().opaque_origin)));
}

void GtkNativeWebView::on_key_report(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                     gpointer data) {
  auto* self = static_cast<GtkNativeWebView*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) {
    return;
  }
  const GCharPtr text(jsc_value_to_string(value));
  const auto report = parse_page_key_report(text ? text.get() : "");
  if (report) {
    page_first_window_take_report(gtk_widget_get_toplevel(GTK_WIDGET(self->view_.get())), *report);
  }
}

void GtkNativeWebView::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<GtkNativeWebView*>(data);
  if (event != WEBKIT_LOAD_COMMITTED) {
    return;
  }
  // At the commit the engine's address is the committed document's.
  const char* uri = webkit_web_view_get_uri(view);
  self->documents_.commit(uri != nullptr ? uri : "", served_sandboxed(view));
  if (self->channel_in_use_) {
    self->hand_over_ticket();
  }
  if (!self->committed_) {
    self->committed_ = true;
    for (auto& script : std::exchange(self->held_scripts_, {})) {
      self->run_in_page(script);
    }
  }
  self->handler_.on_document_committed(self->documents_.showing());
}

void GtkNativeWebView::on_uri_changed(GObject*, GParamSpec*, gpointer data) {
  // A same-document navigation (a fragment, the history API) changes the address without a
  // commit. A load's destination shows up here too, before anything commits: it is taken only
  // when it is of the showing document's origin, which a same-document navigation never leaves.
  auto* self = static_cast<GtkNativeWebView*>(data);
  const char* uri = webkit_web_view_get_uri(self->view_.get());
  if (uri == nullptr || self->documents_.address().empty()) {
    return;
  }
  if (url::same_origin(uri, self->documents_.address())) {
    self->documents_.move_to(uri);
  }
}

gboolean GtkNativeWebView::on_web_process_terminated(WebKitWebView*,
                                                     WebKitWebProcessTerminationReason,
                                                     gpointer data) {
  static_cast<GtkNativeWebView*>(data)->handler_.on_web_process_terminated();
  return FALSE;
}

gboolean GtkNativeWebView::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                            WebKitPolicyDecisionType type, gpointer data) {
  auto* self = static_cast<GtkNativeWebView*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // A response the view cannot show is loaded as a page all the same, never saved.
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string destination = uri != nullptr ? uri : "";
    const WebKitNavigationType kind = webkit_navigation_action_get_navigation_type(action);
    // The program's own load is the first one asked about with its address, as an "other" load.
    const bool by_program = kind == WEBKIT_NAVIGATION_TYPE_OTHER && !self->program_load_.empty() &&
                            same_address(destination, self->program_load_);
    if (by_program) {
      self->program_load_.clear();
    }
    const NavigationRequest request{destination, self->documents_.address(), by_program,
                                    kind == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD};
    if (!navigation_allowed(request, self->guarded_schemes_)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  // Every other navigation is allowed. A request for a new window goes on to "create", which
  // declines it. (A page that seemed to stop after a link aimed at a new window was waiting on a
  // connection the engine opened in advance: see disable_link_preconnect.)
  return FALSE;
}

GtkWidget* GtkNativeWebView::on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;  // new-window requests are declined
}

bool GtkNativeWebView::showing_frontend() const {
  // A sandboxed document of that address has an origin of its own.
  const PageDocument& showing = documents_.showing();
  return !frontend_address_.empty() && !showing.opaque_origin &&
         url::same_origin(showing.address, frontend_address_);
}

gboolean GtkNativeWebView::on_permission_request(WebKitWebView*, WebKitPermissionRequest* request,
                                                 gpointer data) {
  auto* self = static_cast<GtkNativeWebView*>(data);
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) {
    // Reading what the person copied (the engine asks only during a click or a key press): the
    // front end's own pages may; other pages are refused without a question.
    self->showing_frontend() ? webkit_permission_request_allow(request)
                             : webkit_permission_request_deny(request);
    return TRUE;
  }
  MediaRequest asked;
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) {
    if (self->showing_frontend()) {
      webkit_permission_request_allow(request);
      return TRUE;
    }
    asked.origin = security_origin(self->documents_.showing().address,
                                   self->documents_.showing().opaque_origin);
    asked.notifications = true;
  } else if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    asked =
        media_request(WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request), self->documents_.showing());
  } else {
    return FALSE;  // the engine's default: denied
  }
  if (auto decided = self->media_consent_.decided(asked)) {
    *decided ? webkit_permission_request_allow(request) : webkit_permission_request_deny(request);
    return TRUE;
  }
  self->ask_consent(request, asked);
  return TRUE;
}

void GtkNativeWebView::ask_consent(WebKitPermissionRequest* request, const MediaRequest& asked) {
  GtkNativeWebView* self = this;
  // There is no system consent for the application on this platform, so the person is asked.
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget());
  GtkWidget* dialog = gtk_message_dialog_new(
      GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr, GTK_DIALOG_MODAL,
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", MediaConsent::question(asked).c_str());
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Deny", GTK_RESPONSE_REJECT, "_Allow",
                         GTK_RESPONSE_ACCEPT, nullptr);
  // Goes with the window, before this web view goes; the request is then denied by the engine.
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  struct Pending {
    GtkNativeWebView* self;
    GObjectPtr<WebKitPermissionRequest> request;
    MediaRequest asked;
  };
  auto* pending = new Pending{self, GObjectPtr<WebKitPermissionRequest>::ref(request), asked};
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkDialog* dialog, int response, gpointer data) {
        auto* pending = static_cast<Pending*>(data);
        const bool allowed = response == GTK_RESPONSE_ACCEPT;
        // A dialog closed without a button (Escape, the window manager) refuses this request
        // and leaves the question open for the next one.
        if (response == GTK_RESPONSE_ACCEPT || response == GTK_RESPONSE_REJECT) {
          pending->self->media_consent_.record(pending->asked, allowed);
        }
        allowed ? webkit_permission_request_allow(pending->request.get())
                : webkit_permission_request_deny(pending->request.get());
        gtk_widget_destroy(GTK_WIDGET(dialog));
      }),
      pending, +[](gpointer data, GClosure*) { delete static_cast<Pending*>(data); },
      GConnectFlags(0));
  gtk_widget_show(dialog);
}

gboolean GtkNativeWebView::on_button(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  // X11 numbers the back and forward buttons 8 and 9; the page calls them 3 and 4.
  if (event->button != 8 && event->button != 9) {
    return FALSE;
  }
  // GDK follows the second press of a double click with a double-press event of its own; the
  // page gets one event per press and per release, so the count comes from the plain presses.
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) {
    return TRUE;
  }
  auto* self = static_cast<GtkNativeWebView*>(data);
  ExtraButtonEvent out;
  out.press = event->type == GDK_BUTTON_PRESS;
  out.button = event->button == 8 ? 3 : 4;
  if (out.press) {
    gint interval = 400;
    gint distance = 5;
    g_object_get(gtk_widget_get_settings(widget), "gtk-double-click-time", &interval,
                 "gtk-double-click-distance", &distance, nullptr);
    out.click_count = self->clicks_.press(
        out.button, event->time, static_cast<int>(event->x_root), static_cast<int>(event->y_root),
        {static_cast<std::uint32_t>(std::max(interval, 0)), distance});
  } else {
    out.click_count = self->clicks_.release(out.button);
  }
  const auto state = event->state;
  int held = 0;
  if (state & GDK_BUTTON1_MASK)
    held |= 1;
  if (state & GDK_BUTTON3_MASK)
    held |= 2;
  if (state & GDK_BUTTON2_MASK)
    held |= 4;
  // The state is from before this event: the pressed button is held after a press only.
  const int own = out.button == 3 ? 8 : 16;
  held = out.press ? (held | own) : (held & ~own);
  out.buttons = held;
  out.x = static_cast<int>(std::floor(event->x));
  out.y = static_cast<int>(std::floor(event->y));
  int origin_x = 0, origin_y = 0;
  if (GdkWindow* toplevel = gtk_widget_get_window(gtk_widget_get_toplevel(widget))) {
    gdk_window_get_origin(toplevel, &origin_x, &origin_y);
  }
  out.window_x = origin_x;
  out.window_y = origin_y;
  out.ctrl = state & GDK_CONTROL_MASK;
  out.shift = state & GDK_SHIFT_MASK;
  out.alt = state & GDK_MOD1_MASK;
  out.meta = state & (GDK_META_MASK | GDK_SUPER_MASK);
  self->handler_.on_extra_button(out);
  return TRUE;
}

void GtkNativeWebView::set_drag_position(gint x, gint y) {
  const int scale = scale_of(widget());
  drag_.position = {static_cast<double>(x) * scale, static_cast<double>(y) * scale};
}

void GtkNativeWebView::cancel_pending_leave() {
  if (drag_.leave_source != 0) {
    g_source_remove(drag_.leave_source);
    drag_.leave_source = 0;
  }
}

void GtkNativeWebView::end_drag() {
  cancel_pending_leave();
  drag_ = FileDrag{};
}

gboolean GtkNativeWebView::on_drag_motion(GtkWidget* widget, GdkDragContext* context, gint x,
                                          gint y, guint time, gpointer data) {
  auto* self = static_cast<GtkNativeWebView*>(data);
  if (!offers_files(context)) {
    return FALSE;  // not files: the engine handles it
  }
  self->cancel_pending_leave();
  self->set_drag_position(x, y);
  if (!self->drag_.inside) {
    // The paths arrive with the data; the enter report waits for them.
    self->drag_.inside = true;
    gtk_drag_get_data(widget, context, uri_list_atom(), time);
  } else if (self->drag_.entered) {
    self->handler_.on_drag({DragEvent::Kind::over, {}, self->drag_.position});
  }
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

void GtkNativeWebView::on_drag_leave(GtkWidget*, GdkDragContext*, guint, gpointer data) {
  auto* self = static_cast<GtkNativeWebView*>(data);
  if (!self->drag_.inside || self->drag_.dropping) {
    return;
  }
  // GTK also leaves just before a drop; the leave is reported only if no drop follows.
  self->cancel_pending_leave();
  self->drag_.leave_source = g_idle_add(
      +[](gpointer data) {
        auto* self = static_cast<GtkNativeWebView*>(data);
        self->drag_.leave_source = 0;
        const bool entered = self->drag_.entered;
        self->end_drag();
        if (entered) {
          self->handler_.on_drag({DragEvent::Kind::leave, {}, {}});
        }
        return G_SOURCE_REMOVE;
      },
      self);
}

gboolean GtkNativeWebView::on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                                        guint time, gpointer data) {
  auto* self = static_cast<GtkNativeWebView*>(data);
  if (!offers_files(context)) {
    return FALSE;
  }
  self->cancel_pending_leave();
  self->set_drag_position(x, y);
  self->drag_.inside = true;
  self->drag_.dropping = true;
  gtk_drag_get_data(widget, context, uri_list_atom(), time);
  return TRUE;
}

void GtkNativeWebView::on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint,
                                             GtkSelectionData* selection, guint, guint time,
                                             gpointer data) {
  auto* self = static_cast<GtkNativeWebView*>(data);
  if (!self->drag_.inside || gtk_selection_data_get_target(selection) != uri_list_atom()) {
    return;
  }
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  std::vector<std::string> paths = dropped_paths(selection);
  if (self->drag_.dropping) {
    gtk_drag_finish(context, TRUE, FALSE, time);
    const PointerPosition position = self->drag_.position;
    self->end_drag();
    self->handler_.on_drag({DragEvent::Kind::drop, std::move(paths), position});
    return;
  }
  if (!self->drag_.entered) {
    self->drag_.entered = true;
    self->handler_.on_drag({DragEvent::Kind::enter, std::move(paths), self->drag_.position});
  }
}

}  // namespace quarnel::platform::gtk
