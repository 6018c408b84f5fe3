// Native menus built by the page: an application menu bar and a context menu that share one
// check item. Chosen items report their ids over the playground's menu channel.
import { attempt, call } from "../bridge.js";
import { el, logList, resultBox, setResult } from "../dom.js";
import { menuChannel, onMenuActivation } from "../menu_channel.js";

export const id = "menus";
export const title = "Menus";
export const blurb = "plugin:menu|new, set_as_app_menu, popup — right-click inside this panel.";

const menu = (command, args) => call(`menu|${command}`, args);

// The check item lives in both menus: one object, two parents.
async function newCompactItem(handler) {
  const [rid] = await menu("new", {
    kind: "Check",
    handler,
    options: { id: "compact", text: "Compact layout", checked: false, accelerator: "CmdOrCtrl+Shift+M" },
  });
  return rid;
}

function menuBarItems(compact, handler) {
  return [
    {
      text: "Playground",
      items: [
        { id: "hello", text: "Say hello", accelerator: "CmdOrCtrl+Shift+H", handler },
        [compact, "Check"],
        { item: "Separator" },
        { item: { About: { name: "Quarnel playground", comments: "A page-built menu" } } },
        { item: "Quit" },
      ],
    },
    {
      text: "Edit",
      items: ["Undo", "Redo", "Separator", "Cut", "Copy", "Paste", "SelectAll"].map((item) => ({ item })),
    },
    { text: "Window", items: [{ item: "Minimize" }, { item: "Maximize" }, { item: "CloseWindow" }] },
  ];
}

function contextItems(compact, handler) {
  return [
    { id: "hello", text: "Say hello", handler },
    [compact, "Check"],
    { item: "Separator" },
    { id: "clear-log", text: "Clear the log", icon: "TrashEmpty", handler },
    { item: "Separator" },
    { item: "Copy" },
    { item: "SelectAll" },
  ];
}

export async function start(body) {
  const area = el("div", { class: "context-area", tabindex: -1 }, "Right-click anywhere in this panel for a native context menu");
  const swap = el("button", { class: "secondary" }, "Restore the previous menu bar");
  const outcome = resultBox();
  const log = logList("choose an item (Ctrl+Shift+H says hello)…");
  body.append(area, el("div", { class: "buttons" }, swap), outcome, log);

  const handler = menuChannel();
  const compact = await newCompactItem(handler);
  const [bar] = await menu("new", { kind: "Menu", handler, options: { items: menuBarItems(compact, handler) } });
  const [context] = await menu("new", { kind: "Menu", handler, options: { items: contextItems(compact, handler) } });
  let previous = await menu("set_as_app_menu", { rid: bar });
  setResult(outcome, { ok: true, text: "page menu installed as the application menu" });

  onMenuActivation(async ({ message, index }) => {
    if (message === undefined) return; // the end of the channel
    if (message === "hello") log.add(`#${index} hello — from a native menu item`);
    if (message === "clear-log") log.replaceChildren();
    if (message === "compact") {
      const checked = await attempt(menu("is_checked", { rid: compact }));
      document.body.classList.toggle("compact", checked.ok && checked.value);
      log.add(`#${index} compact → ${checked.ok ? checked.value : checked.error}`);
    }
  });

  body.addEventListener("contextmenu", async (event) => {
    event.preventDefault();
    const shown = await attempt(menu("popup", {
      rid: context, kind: "Menu", at: { Logical: { x: event.clientX, y: event.clientY } },
    }));
    if (!shown.ok) setResult(outcome, shown);
  });

  // Installing a menu answers the one it replaced, so the button swaps the two back and forth.
  let showingPage = true;
  swap.addEventListener("click", async () => {
    if (previous === null) return setResult(outcome, { ok: true, text: "there was no previous menu" });
    const installed = await attempt(menu("set_as_app_menu", { rid: previous[0] }));
    if (!installed.ok) return setResult(outcome, installed);
    previous = installed.value;
    showingPage = !showingPage;
    swap.textContent = showingPage ? "Restore the previous menu bar" : "Install the page's menu bar";
    setResult(outcome, { ok: true, text: showingPage ? "page menu installed" : "previous menu bar restored" });
  });
}
