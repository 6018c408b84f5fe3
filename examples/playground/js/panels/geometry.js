// Window geometry, kept up to date by the window's resize, move, focus and blur events.
import { event, window as appWindow } from "../../quarnel/quarnel.js";
import { el, fillFacts, logList, show } from "../dom.js";

export const id = "geometry";
export const title = "Window geometry";
export const blurb = "window.innerSize(), … refreshed on halyx://resize and halyx://move.";

// [label, question, key on the page (the command's name)]
const queries = [
  ["inner size", appWindow.innerSize, "inner_size"],
  ["outer size", appWindow.outerSize, "outer_size"],
  ["inner position", appWindow.innerPosition, "inner_position"],
  ["outer position", appWindow.outerPosition, "outer_position"],
  ["scale factor", appWindow.scaleFactor, "scale_factor"],
  ["maximized", appWindow.isMaximized, "is_maximized"],
  ["focused", appWindow.isFocused, "is_focused"],
  ["theme", appWindow.theme, "theme"],
];

const { Resize, Move, Focus, Blur } = event.BuiltInEvent;
const events = [Resize, Move, Focus, Blur];

export async function start(body) {
  const facts = el("dl", { class: "facts", "data-geometry": true });
  const log = logList("resize or move the window…", 30);
  const toggle = el("button", { class: "secondary" }, "Toggle maximize");
  body.append(facts, el("div", { class: "buttons" }, toggle), log);

  // Each refresh asks every question again; an older answer never overwrites a newer one.
  let generation = 0;
  const refresh = async () => {
    const mine = ++generation;
    const values = await Promise.all(queries.map(([, ask]) => ask()));
    if (mine !== generation) return;
    fillFacts(facts, queries.map(([label], i) => [label, values[i]]));
    facts.querySelectorAll("dd").forEach((dd, i) => (dd.dataset.key = queries[i][2]));
  };

  const onEvent = ({ event, payload }) => {
    log.add(`${event.replace("halyx://", "")} ${payload === null ? "" : show(payload)}`);
    refresh().catch((error) => log.add(`refresh failed: ${error}`));
  };
  toggle.addEventListener("click", () =>
    appWindow.toggleMaximize().catch((error) => log.add(error.message)));

  await Promise.all(events.map((name) => event.listenToCurrentWindow(name, onEvent)));
  await refresh();
}
