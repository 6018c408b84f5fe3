// Tells the document which window and web view it lives in.
Object.defineProperty(window.__HALYX_INTERNALS__, 'metadata', {
  value: {
    currentWindow: { label: __QUARNEL_SLOT_window_label__ },
    currentWebview: { label: __QUARNEL_SLOT_webview_label__ },
  },
});
