// window.print asks the native side to print the web view. A plain assignment keeps it writable.
window.print = function print() {
  return window.__HALYX_INTERNALS__.invoke('plugin:webview|print');
};
