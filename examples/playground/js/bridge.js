// The one module that touches the bridge globals; panels call these helpers.
const internals = window.__HALYX_INTERNALS__;

// True when the page runs inside the application (the bridge exists before any page script).
export const inApp = internals !== undefined && window.isHalyx === true;

const missing = "window.__HALYX_INTERNALS__ is missing: open this page in the application";

// Calls a native command; resolves with its result, rejects with its error value (a string).
export function invoke(command, payload, options) {
  if (!inApp) return Promise.reject(missing);
  return internals.invoke(command, payload, options);
}

// Shorthand for module commands: call("window|inner_size") → "plugin:window|inner_size".
export function call(command, payload, options) {
  return invoke(`plugin:${command}`, payload, options);
}

// The labels of the window and web view this document lives in.
export function windowLabel() {
  return inApp ? internals.metadata.currentWindow.label : "main";
}

export function bridgeFacts() {
  if (!inApp) return null;
  return {
    isHalyx: window.isHalyx,
    window: internals.metadata.currentWindow.label,
    webview: internals.metadata.currentWebview.label,
    sep: internals.plugins.path.sep,
    delimiter: internals.plugins.path.delimiter,
    pattern: internals.__HALYX_PATTERN__.pattern,
  };
}

// Opens a channel: returns the reference text a command takes ("__CHANNEL__:<id>"). Every value
// reaches `onValue` as { message, index }; the end as { end: true, index }.
export function openChannel(onValue) {
  if (!inApp) throw missing;
  return `__CHANNEL__:${internals.transformCallback(onValue)}`;
}

// Listens to an event addressed to `target`; resolves with the listener id.
export function listen(event, target, onEvent) {
  if (!inApp) return Promise.reject(missing);
  const handler = internals.transformCallback(onEvent);
  return call("event|listen", { event, target, handler });
}

// Listens to a built-in event addressed to this document's window.
export function listenToWindow(event, onEvent) {
  return listen(event, { kind: "Window", label: windowLabel() }, onEvent);
}

// Rejections of this program are strings; anything else (a page-side exception) is described.
export function describeError(error) {
  if (typeof error === "string") return error;
  if (error instanceof Error) return `${error.name}: ${error.message}`;
  return JSON.stringify(error);
}

// Settles to { ok, value } or { ok: false, error } instead of throwing.
export async function attempt(promise) {
  try {
    return { ok: true, value: await promise };
  } catch (error) {
    return { ok: false, error: describeError(error) };
  }
}
