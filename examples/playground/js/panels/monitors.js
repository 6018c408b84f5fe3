// Monitors: every available one, marked when it holds the window or is the primary one.
import { window as appWindow } from "../../quarnel/quarnel.js";
import { attempt } from "../bridge.js";
import { el, fillFacts, resultBox, setResult, show } from "../dom.js";

export const id = "monitors";
export const title = "Monitors";
export const blurb = "window.currentMonitor(), primaryMonitor(), availableMonitors().";

const same = (a, b) =>
  a !== null && b !== null && a.name === b.name && show(a.position) === show(b.position);

function monitorCard(monitor, tags) {
  const facts = el("dl", { class: "facts" });
  fillFacts(facts, [
    ["size", monitor.size],
    ["position", monitor.position],
    ["work area", `${show(monitor.workArea.size)} at ${show(monitor.workArea.position)}`],
    ["scale factor", monitor.scaleFactor],
  ]);
  return el("div", { class: "monitor" },
    el("h3", {}, monitor.name ?? "(no name)", tags.map((tag) => el("span", { class: "tag" }, tag))),
    facts);
}

export async function start(body) {
  const cards = el("div", { class: "monitors" });
  const pointer = resultBox();
  const where = el("button", { class: "secondary" }, "Where is the pointer?");
  const refresh = el("button", { class: "secondary" }, "Refresh");
  body.append(cards, el("div", { class: "buttons" }, refresh, where), pointer);

  const load = async () => {
    const [current, primary, all] = await Promise.all([
      appWindow.currentMonitor(),
      appWindow.primaryMonitor(),
      appWindow.availableMonitors(),
    ]);
    cards.replaceChildren(
      ...all.map((monitor) =>
        monitorCard(monitor, [same(monitor, current) && "current", same(monitor, primary) && "primary"]
          .filter(Boolean))),
    );
    if (all.length === 0) cards.append(el("p", { class: "muted" }, "no monitors reported"));
  };
  refresh.addEventListener("click", () =>
    load().catch((error) => setResult(pointer, { ok: false, error: error.message })));
  where.addEventListener("click", async () => {
    const position = await attempt(appWindow.cursorPosition());
    if (!position.ok) return setResult(pointer, position);
    const { x, y } = position.value;
    const monitor = await attempt(appWindow.monitorFromPoint(x, y));
    setResult(pointer, monitor.ok
      ? { ok: true, text: `${show(position.value)} on ${monitor.value?.name ?? "no monitor"}` }
      : monitor);
  });
  await load();
}
