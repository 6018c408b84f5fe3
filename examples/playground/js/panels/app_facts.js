// Application facts: the app module's answers, and what the bridge object itself tells.
import { bridgeFacts, call } from "../bridge.js";
import { el, fillFacts } from "../dom.js";

export const id = "app";
export const title = "Application";
export const blurb = "plugin:app|… — package facts compiled into the program.";

const facts = [
  ["name", "app|name"],
  ["version", "app|version"],
  ["identifier", "app|identifier"],
  ["shell version", "app|halyx_version"],
  ["bundle type", "app|bundle_type"],
  ["multiple windows", "app|supports_multiple_windows"],
];

export async function start(body) {
  const list = el("dl", { class: "facts" });
  const bridge = el("dl", { class: "facts" });
  body.append(list, el("p", { class: "muted" }, "The bridge object:"), bridge);

  const values = await Promise.all(facts.map(([, command]) => call(command)));
  fillFacts(list, facts.map(([label], i) => [label, values[i]]));

  const page = bridgeFacts();
  fillFacts(bridge, [
    ["window, web view", `${page.window}, ${page.webview}`],
    ["path sep, delimiter", `${JSON.stringify(page.sep)}, ${JSON.stringify(page.delimiter)}`],
    ["pattern", page.pattern],
    ["page origin", location.origin],
  ]);
}
