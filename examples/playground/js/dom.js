// Small DOM helpers shared by the panels.

// el("button", { class: "secondary", onclick: fn }, "Text", child…)
export function el(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === undefined || value === null || value === false) continue;
    if (name.startsWith("on")) node.addEventListener(name.slice(2), value);
    else if (name === "dataset") Object.assign(node.dataset, value);
    else node.setAttribute(name, value === true ? "" : value);
  }
  node.append(...children.flat().filter((child) => child !== undefined && child !== null));
  return node;
}

// A result value as short readable text.
export function show(value) {
  if (value === undefined) return "undefined";
  if (value !== null && typeof value === "object") {
    if ("width" in value && "height" in value && Object.keys(value).length === 2) {
      return `${value.width} × ${value.height}`;
    }
    if ("x" in value && "y" in value && Object.keys(value).length === 2) {
      return `(${value.x}, ${value.y})`;
    }
  }
  return JSON.stringify(value);
}

// Fills a <dl class="facts"> with [label, value] pairs; values are shown with show().
export function fillFacts(list, entries) {
  list.replaceChildren(
    ...entries.flatMap(([label, value]) => [
      el("dt", {}, label),
      el("dd", {}, typeof value === "string" ? value : show(value)),
    ]),
  );
}

// An <output> that shows one call's outcome: green for a result, red for an error. An outcome
// is { ok: true, value } (or { ok: true, text } for ready-made text) or { ok: false, error }.
export function resultBox() {
  return el("output", { class: "result mono" });
}

export function setResult(box, outcome) {
  box.classList.toggle("good", outcome.ok);
  box.classList.toggle("bad", !outcome.ok);
  box.textContent = outcome.ok ? (outcome.text ?? show(outcome.value)) : outcome.error;
}

// A log list that keeps the newest `limit` lines on top.
export function logList(emptyText, limit = 40) {
  const list = el("ul", { class: "log", "data-empty": emptyText });
  list.add = (text) => {
    const time = new Date().toLocaleTimeString([], { hour12: false });
    list.prepend(el("li", {}, el("time", {}, time), text));
    while (list.children.length > limit) list.lastElementChild.remove();
  };
  return list;
}
