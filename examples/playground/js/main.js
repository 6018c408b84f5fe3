// Builds one card per panel, starts each one's first call and publishes the outcomes on
// window.playground, so a person (or a test) can see which calls worked.
import { inApp } from "./bridge.js";
import { createPanel, startPanel } from "./panel.js";
import * as appFacts from "./panels/app_facts.js";
import * as geometry from "./panels/geometry.js";
import * as paths from "./panels/paths.js";
import * as monitors from "./panels/monitors.js";
import * as menus from "./panels/menus.js";
import * as channels from "./panels/channels.js";
import * as images from "./panels/images.js";
import * as refusals from "./panels/refusals.js";

const panels = [appFacts, geometry, paths, monitors, menus, channels, images, refusals];

if (!inApp) {
  const banner = document.getElementById("banner");
  banner.hidden = false;
  banner.textContent =
    "This page is not running inside the application: window.__HALYX_INTERNALS__ is missing, " +
    "so every call fails. Build with -DQUARNEL_FRONTEND_URL pointing at this page's address.";
}

const container = document.getElementById("panels");
const summary = document.getElementById("summary");
let finished = 0;
let succeeded = 0;

const started = {};
for (const panel of panels) {
  const view = createPanel(panel);
  container.append(view.section);
  started[panel.id] = startPanel(panel, view).finally(() => {
    finished += 1;
    summary.textContent = `${finished} of ${panels.length} panels answered`;
  });
  started[panel.id].then(() => (succeeded += 1), () => {});
}

// Resolves, once every first call has answered, with { <panel id>: { status, error? } }.
const settled = Promise.allSettled(Object.values(started)).then((outcomes) => {
  summary.textContent = `${succeeded} of ${panels.length} panels ok`;
  return Object.fromEntries(
    panels.map((panel, i) => [
      panel.id,
      outcomes[i].status === "fulfilled"
        ? { status: "ok" }
        : { status: "error", error: outcomes[i].reason },
    ]),
  );
});

window.playground = Object.freeze({ panels: Object.freeze(started), settled });
