// plugin:event — listen to and emit named events.
import { call, currentLabels, transformCallback } from "./core.js";

// Addressees and listener filters: { kind: "Any" }, { kind: "App" }, or a labelled kind.
export const EventTarget = Object.freeze({
  any: () => ({ kind: "Any" }),
  app: () => ({ kind: "App" }),
  anyLabel: (label) => ({ kind: "AnyLabel", label }),
  window: (label) => ({ kind: "Window", label }),
  webview: (label) => ({ kind: "Webview", label }),
  webviewWindow: (label) => ({ kind: "WebviewWindow", label }),
});

// The shell's own events.
export const BuiltInEvent = Object.freeze({
  Resize: "halyx://resize",
  Move: "halyx://move",
  CloseRequested: "halyx://close-requested",
  Destroyed: "halyx://destroyed",
  Focus: "halyx://focus",
  Blur: "halyx://blur",
  ScaleChange: "halyx://scale-change",
  ThemeChanged: "halyx://theme-changed",
  DragEnter: "halyx://drag-enter",
  DragOver: "halyx://drag-over",
  DragDrop: "halyx://drag-drop",
  DragLeave: "halyx://drag-leave",
  WindowCreated: "halyx://window-created",
  WebviewCreated: "halyx://webview-created",
});

// Calls `handler` with { event, payload, id } for every event of that name that reaches
// `target` (default: any). Resolves with a function that stops listening.
export async function listen(event, handler, target = EventTarget.any()) {
  const handlerId = transformCallback(handler);
  const eventId = await call("event", "listen", { event, target, handler: handlerId });
  return async () => {
    globalThis.__HALYX_EVENT_PLUGIN_INTERNALS__?.unregisterListener(event, eventId);
    await call("event", "unlisten", { event, eventId });
  };
}

// Like listen, for the first event only.
export async function once(event, handler, target = EventTarget.any()) {
  let unlisten = null;
  let done = false;
  unlisten = await listen(
    event,
    (received) => {
      if (done) return;
      done = true;
      handler(received);
      unlisten?.();
    },
    target,
  );
  if (done) await unlisten(); // the event came before listen answered
  return unlisten;
}

// Listens to one of the shell's window events addressed to this document's window.
export const listenToCurrentWindow = (event, handler) =>
  listen(event, handler, EventTarget.window(currentLabels().window));

export const emit = (event, payload = null) => call("event", "emit", { event, payload });
export const emitTo = (target, event, payload = null) =>
  call("event", "emit_to", { target, event, payload });
