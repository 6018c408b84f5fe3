// Application facts: the app module's answers, and what the bridge object itself tells.
import { app } from "../../quarnel/quarnel.js";
import { bridgeFacts } from "../bridge.js";
import { el, fillFacts } from "../dom.js";

export const id = "app";
export const title = "Application";
export const blurb = "app.name(), app.version(), … — package facts compiled into the program.";

const facts = [
  ["name", app.name],
  ["version", app.version],
  ["identifier", app.identifier],
  ["shell version", app.shellVersion],
  ["bundle type", app.bundleType],
  ["multiple windows", app.supportsMultipleWindows],
];

export async function start(body) {
  const list = el("dl", { class: "facts" });
  const bridge = el("dl", { class: "facts" });
  body.append(list, el("p", { class: "muted" }, "The bridge object:"), bridge);

  const values = await Promise.all(facts.map(([, ask]) => ask()));
  fillFacts(list, facts.map(([label], i) => [label, values[i]]));

  const page = bridgeFacts();
  fillFacts(bridge, [
    ["window, web view", `${page.window}, ${page.webview}`],
    ["path sep, delimiter", `${JSON.stringify(page.sep)}, ${JSON.stringify(page.delimiter)}`],
    ["pattern", page.pattern],
    ["page origin", location.origin],
  ]);
}
