// What the panels share about the bridge: whether it is there, what the bridge object tells,
// and errors as text. The panels call the native side through the typed module
// (../quarnel/quarnel.js, which is the repository's frontend/ folder).
import { QuarnelError, currentLabels, isQuarnel, path } from "../quarnel/quarnel.js";

// True when the page runs inside the application (the bridge exists before any page script).
export const inApp = isQuarnel();

export function bridgeFacts() {
  if (!inApp) return null;
  const labels = currentLabels();
  return {
    isHalyx: window.isHalyx,
    window: labels.window,
    webview: labels.webview,
    sep: path.sep(),
    delimiter: path.delimiter(),
    pattern: window.__HALYX_INTERNALS__.__HALYX_PATTERN__.pattern,
  };
}

// A rejection as text: the bridge's own text for the module's typed errors (their name in
// front, so the kind of failure shows), a description for anything else.
export function describeError(error) {
  if (typeof error === "string") return error;
  if (error instanceof QuarnelError) return error.message;
  if (error instanceof Error) return `${error.name}: ${error.message}`;
  return JSON.stringify(error);
}

// Settles to { ok, value } or { ok: false, error, name } instead of throwing.
export async function attempt(promise) {
  try {
    return { ok: true, value: await promise };
  } catch (error) {
    return { ok: false, error: describeError(error), name: error?.name };
  }
}
