// Monitors: every available one, marked when it holds the window or is the primary one.
import { attempt, call } from "../bridge.js";
import { el, fillFacts, resultBox, setResult, show } from "../dom.js";

export const id = "monitors";
export const title = "Monitors";
export const blurb = "plugin:window|current_monitor, primary_monitor, available_monitors.";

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
      call("window|current_monitor"),
      call("window|primary_monitor"),
      call("window|available_monitors"),
    ]);
    cards.replaceChildren(
      ...all.map((monitor) =>
        monitorCard(monitor, [same(monitor, current) && "current", same(monitor, primary) && "primary"]
          .filter(Boolean))),
    );
    if (all.length === 0) cards.append(el("p", { class: "muted" }, "no monitors reported"));
  };
  refresh.addEventListener("click", () => load().catch((error) => setResult(pointer, { ok: false, error })));
  where.addEventListener("click", async () => {
    const position = await attempt(call("window|cursor_position"));
    if (!position.ok) return setResult(pointer, position);
    const { x, y } = position.value;
    const monitor = await attempt(call("window|monitor_from_point", { x, y }));
    setResult(pointer, monitor.ok
      ? { ok: true, text: `${show(position.value)} on ${monitor.value?.name ?? "no monitor"}` }
      : monitor);
  });
  await load();
}
