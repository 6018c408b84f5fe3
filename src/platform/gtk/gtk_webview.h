#pragma once
// One WebKitWebView with its user scripts, message handler and held-back scripts.
#include <webkit2/webkit2.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/gtk/click_counter.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_backend.h"
#include "platform/gtk/media_consent.h"
#include "platform/gtk/shown_documents.h"
#include "platform/window_system.h"

namespace quarnel::platform::gtk {

class GtkNativeWebView final : public NativeWebView {
 public:
  // The view's website data lives in `context`'s store, or in a store of its own that keeps
  // nothing when the web view description asks for incognito.
  GtkNativeWebView(const WebViewSpec& spec, const GtkOptions& options, WebViewHandler& handler,
                   WebKitWebContext* context);
  GtkNativeWebView(const GtkNativeWebView&) = delete;
  GtkNativeWebView& operator=(const GtkNativeWebView&) = delete;
  ~GtkNativeWebView() override;

  GtkWidget* widget() const { return GTK_WIDGET(view_.get()); }
  WebViewHandler& handler() { return handler_; }
  // The web view behind a WebKit view, if it is one of ours.
  static GtkNativeWebView* from(WebKitWebView* view);

  void load(const std::string& url) override;
  // Keeps a scheme request unanswered, within bounds on their number and on the body bytes they
  // hold: past either the oldest are failed.
  void withhold(GObjectPtr<WebKitURISchemeRequest> request, std::size_t body_bytes);

  void evaluate_script(std::string script) override;
  void evaluate_script_in(DocumentId document, std::string script) override;
  PageDocument document() const override;
  std::string url() const override;
  void reload() override;
  PhysicalPosition position() const override;
  PhysicalSize size() const override;

 private:
  // The page's word on a key press it has finished with, for the window's shortcuts.
  static void on_key_report(WebKitUserContentManager*, WebKitJavascriptResult* result,
                            gpointer data);
  static void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_uri_changed(GObject*, GParamSpec*, gpointer self);
  static gboolean on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                            gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer self);
  static gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request,
                                        gpointer self);
  static gboolean on_button(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_drag_motion(GtkWidget*, GdkDragContext*, gint x, gint y, guint time,
                                 gpointer self);
  static void on_drag_leave(GtkWidget*, GdkDragContext*, guint time, gpointer self);
  static gboolean on_drag_drop(GtkWidget*, GdkDragContext*, gint x, gint y, guint time,
                               gpointer self);
  static void on_drag_data_received(GtkWidget*, GdkDragContext*, gint x, gint y,
                                    GtkSelectionData* data, guint info, guint time, gpointer self);
  // Hands the showing document its message-channel ticket.
  void hand_over_ticket();
  // Runs `script` in whatever document the main frame holds.
  void run_in_page(const std::string& script);
  void set_drag_position(gint x, gint y);
  void cancel_pending_leave();
  void end_drag();

  WebViewHandler& handler_;
  std::string frontend_address_;
  GObjectPtr<WebKitUserContentManager> content_manager_;
  GObjectPtr<WebKitWebView> view_;
  bool committed_ = false;
  std::vector<std::string> guarded_schemes_;
  // The address of the load the program began last, until the engine asks about it.
  std::string program_load_;
  // The document showing and the last ones it replaced, with their message-channel tickets. The
  // engine's own address ("uri") moves to a load's destination as soon as the load starts, while
  // the old document runs on until the new one commits; the showing address moves only when a
  // document commits, or within the showing document's origin (a same-document navigation
  // cannot leave it). Tickets are handed over at each commit once a document has asked for one.
  ShownDocuments documents_;
  bool channel_in_use_ = false;
  // What the channel script's ticket requests carry (hexadecimal digits from the secure random
  // source; empty, and no request is answered, when the source failed).
  std::string request_key_;
  std::vector<std::string> held_scripts_;
  struct WithheldRequest {
    GObjectPtr<WebKitURISchemeRequest> request;
    std::size_t body_bytes = 0;
  };
  std::deque<WithheldRequest> withheld_;
  std::size_t withheld_bytes_ = 0;
  // Whether the showing document is of the front end's origin.
  bool showing_frontend() const;
  // Asks the person (per origin for the run) and answers `request` as they say.
  void ask_consent(WebKitPermissionRequest* request, const MediaRequest& asked);

  // Camera, microphone, screen and notification answers, per origin for the run.
  MediaConsent media_consent_;
  // Click counts of the back and forward buttons.
  ClickCounter clicks_;

  // A file drag over the view: reported to the layer above instead of the engine.
  struct FileDrag {
    bool inside = false;       // motion seen, not yet left or dropped
    bool entered = false;      // the enter report (with the paths) went out
    bool dropping = false;     // dropped; waiting for the data
    PointerPosition position;  // physical pixels in the view
    guint leave_source = 0;    // a leave waiting for the next loop turn
  } drag_;
};

}  // namespace quarnel::platform::gtk
