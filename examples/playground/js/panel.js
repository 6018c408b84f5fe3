// A panel is a card with a title, a status and a body. Its module exports { id, title, blurb,
// start(body) }; start builds the body and makes the panel's first bridge call(s), resolving
// when they succeeded and rejecting with the error otherwise.
import { describeError } from "./bridge.js";
import { el } from "./dom.js";

const statusText = { pending: "waiting", ok: "ok", error: "error" };

function setStatus(section, status) {
  section.dataset.status = status;
  section.querySelector(".status").textContent = statusText[status];
}

export function createPanel(panel) {
  const body = el("div", { class: "panel-body" });
  const section = el(
    "section",
    { class: "panel", id: `panel-${panel.id}`, dataset: { panel: panel.id } },
    el("div", { class: "panel-head" }, el("h2", {}, panel.title), el("span", { class: "status" })),
    el("p", { class: "panel-blurb" }, panel.blurb),
    body,
  );
  setStatus(section, "pending");
  return { section, body };
}

// Runs the panel's first call and records the outcome on the card (data-status, data-error).
// Resolves with "ok" or rejects with the error text.
export async function startPanel(panel, view) {
  try {
    await panel.start(view.body);
    setStatus(view.section, "ok");
    return "ok";
  } catch (error) {
    const text = describeError(error);
    setStatus(view.section, "error");
    view.section.dataset.error = text;
    view.body.append(el("p", { class: "panel-error" }, text));
    throw text;
  }
}
