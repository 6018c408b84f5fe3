// Calls this page may not make, or makes wrongly, and the exact text each one is refused with.
// This panel calls the bridge object itself, to show the wire form: full command names, payload
// objects, and rejections as plain texts (next to the typed error the module turns each into).
import { errorFromRejection } from "../../quarnel/quarnel.js";
import { inApp } from "../bridge.js";
import { el } from "../dom.js";

const missing = "window.__HALYX_INTERNALS__ is missing: open this page in the application";

// Settles to { ok, value } or { ok: false, error } with the rejection as it came.
function rawCall(command, payload) {
  if (!inApp) return Promise.resolve({ ok: false, error: missing });
  return window.__HALYX_INTERNALS__.invoke(command, payload).then(
    (value) => ({ ok: true, value }),
    (error) => ({ ok: false, error }),
  );
}

export const id = "refusals";
export const title = "Refusals";
export const blurb = "Raw invoke: a refused call rejects with a fixed text; each row shows the text received.";

// [what, command, payload, expected text (null: any rejection, shown as it comes)]
const cases = [
  ["not granted", "plugin:window|set_title", { title: "x" },
    "Command plugin:window|set_title not allowed by ACL"],
  ["not granted", "plugin:window|start_dragging", {},
    "Command plugin:window|start_dragging not allowed by ACL"],
  ["window.print()", "plugin:webview|print", {}, "Command plugin:webview|print not allowed by ACL"],
  ["granted, no module", "plugin:tray|new", {}, "plugin tray not found"],
  ["granted, not served", "plugin:window|activity_name", {}, "Command activity_name not found"],
  ["application command", "greet", {}, "Command greet not found"],
  ["missing argument", "plugin:path|normalize", {},
    "invalid args `path` for command `normalize`: command normalize missing required key path"],
  ["bytes payload", "plugin:path|normalize", new Uint8Array([1, 2, 3]),
    "invalid args `path` for command `normalize`: command normalize expected a value for key path but the IPC call used a bytes payload"],
  ["wrong type", "plugin:path|join", { paths: "a/b" }, null],
  ["directory out of range", "plugin:path|resolve_directory", { directory: 24 }, null],
  ["no such resource", "plugin:image|size", { rid: 0 }, "The resource id 0 is invalid."],
];

const describePayload = (payload) =>
  payload instanceof Uint8Array ? `bytes [${payload.join(", ")}]` : JSON.stringify(payload);

export async function start(body) {
  const outcomes = await Promise.all(cases.map(([, command, payload]) => rawCall(command, payload)));
  const wrong = [];
  const entries = cases.map(([what, command, payload, expected], i) => {
    const outcome = outcomes[i];
    const matches = !outcome.ok && (expected === null || outcome.error === expected);
    if (!matches) wrong.push(command);
    const received = outcome.ok ? `resolved with ${JSON.stringify(outcome.value)}` : String(outcome.error);
    const typed = outcome.ok ? "" : ` → ${errorFromRejection(outcome.error).name}`;
    return el("li", { class: matches ? "" : "bad", title: expected ? `expected: ${expected}` : "" },
      el("div", { class: "call" }, el("span", { class: "muted" }, `${what} · `),
        el("code", {}, command), " ", el("code", { class: "muted" }, describePayload(payload))),
      el("div", { class: "rejection" },
        el("span", { class: matches ? "good" : "bad" }, matches ? "✓ " : "✗ "), received,
        el("span", { class: "muted" }, typed)));
  });
  body.append(el("ul", { class: "refusals" }, entries));
  if (wrong.length > 0) throw `not refused as documented: ${wrong.join(", ")}`;
}
