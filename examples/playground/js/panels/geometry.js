// Window geometry, kept up to date by the window's resize, move, focus and blur events.
import { call, listenToWindow } from "../bridge.js";
import { el, fillFacts, logList, show } from "../dom.js";

export const id = "geometry";
export const title = "Window geometry";
export const blurb = "plugin:window|… queries, refreshed on halyx://resize and halyx://move.";

const queries = [
  ["inner size", "inner_size"],
  ["outer size", "outer_size"],
  ["inner position", "inner_position"],
  ["outer position", "outer_position"],
  ["scale factor", "scale_factor"],
  ["maximized", "is_maximized"],
  ["focused", "is_focused"],
  ["theme", "theme"],
];

const events = ["halyx://resize", "halyx://move", "halyx://focus", "halyx://blur"];

export async function start(body) {
  const facts = el("dl", { class: "facts", "data-geometry": true });
  const log = logList("resize or move the window…", 30);
  const toggle = el("button", { class: "secondary" }, "Toggle maximize");
  body.append(facts, el("div", { class: "buttons" }, toggle), log);

  // Each refresh asks every question again; an older answer never overwrites a newer one.
  let generation = 0;
  const refresh = async () => {
    const mine = ++generation;
    const values = await Promise.all(queries.map(([, command]) => call(`window|${command}`)));
    if (mine !== generation) return;
    fillFacts(facts, queries.map(([label], i) => [label, values[i]]));
    facts.querySelectorAll("dd").forEach((dd, i) => (dd.dataset.key = queries[i][1]));
  };

  const onEvent = ({ event, payload }) => {
    log.add(`${event.replace("halyx://", "")} ${payload === null ? "" : show(payload)}`);
    refresh().catch((error) => log.add(`refresh failed: ${error}`));
  };
  toggle.addEventListener("click", () =>
    call("window|internal_toggle_maximize").catch((error) => log.add(String(error))));

  await Promise.all(events.map((event) => listenToWindow(event, onEvent)));
  await refresh();
}
