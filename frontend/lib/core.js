// The one place that touches the bridge globals: detection, calls, callbacks.
import { NotInQuarnelError, errorFromRejection } from "./errors.js";

// True when the page runs inside Quarnel. A page that also runs in an ordinary browser checks
// this before calling anything; every call outside Quarnel rejects with NotInQuarnelError.
export function isQuarnel() {
  return (
    globalThis.isHalyx === true &&
    typeof globalThis.__HALYX_INTERNALS__?.invoke === "function"
  );
}

export function internals() {
  if (!isQuarnel()) throw new NotInQuarnelError();
  return globalThis.__HALYX_INTERNALS__;
}

// Calls any command by its full name ("plugin:window|inner_size"): the wire form, for what this
// module does not wrap. Resolves with the result; rejects with a typed error (errors.js).
export async function invoke(command, args = {}, options = undefined) {
  const bridge = internals();
  try {
    return await bridge.invoke(command, args, options);
  } catch (rejection) {
    throw errorFromRejection(rejection);
  }
}

// Calls a command of a built-in module. Every wrapper of this module calls its command through
// here with the module and command names written out, so that a test can read the list.
export function call(module, command, args = {}) {
  return invoke(`plugin:${module}|${command}`, args);
}

export function transformCallback(callback, once = false) {
  return internals().transformCallback(callback, once);
}

export function unregisterCallback(id) {
  internals().unregisterCallback(id);
}

// The labels of the window and web view this document lives in.
export function currentLabels() {
  const { metadata } = internals();
  return { window: metadata.currentWindow.label, webview: metadata.currentWebview.label };
}
