// Native menus built by the page: an application menu bar and a context menu that share one
// check item. Chosen items report their ids over the playground's menu channel.
import { menu } from "../../quarnel/quarnel.js";
import { attempt } from "../bridge.js";
import { el, logList, resultBox, setResult } from "../dom.js";
import { menuChannel, onMenuActivation } from "../menu_channel.js";

export const id = "menus";
export const title = "Menus";
export const blurb = "menu.Menu.new(), setAsAppMenu(), popup() — right-click inside this panel.";

const predefined = (...names) => names.map((item) => ({ item }));

function menuBarItems(compact, action) {
  return [
    {
      text: "Playground",
      items: [
        { id: "hello", text: "Say hello", accelerator: "CmdOrCtrl+Shift+H", action },
        compact,
        { item: "Separator" },
        { item: { About: { name: "Quarnel playground", comments: "A page-built menu" } } },
        { item: "Quit" },
      ],
    },
    {
      text: "Edit",
      items: predefined("Undo", "Redo", "Separator", "Cut", "Copy", "Paste", "SelectAll"),
    },
    { text: "Window", items: predefined("Minimize", "Maximize", "CloseWindow") },
  ];
}

function contextItems(compact, action) {
  return [
    { id: "hello", text: "Say hello", action },
    compact,
    { item: "Separator" },
    { id: "clear-log", text: "Clear the log", icon: "TrashEmpty", action },
    ...predefined("Separator", "Copy", "SelectAll"),
  ];
}

export async function start(body) {
  const area = el("div", { class: "context-area", tabindex: -1 }, "Right-click anywhere in this panel for a native context menu");
  const swap = el("button", { class: "secondary" }, "Restore the previous menu bar");
  const outcome = resultBox();
  const log = logList("choose an item (Ctrl+Shift+H says hello)…");
  body.append(area, el("div", { class: "buttons" }, swap), outcome, log);

  const action = menuChannel();
  // The check item lives in both menus: one object, two parents.
  const compact = await menu.CheckMenuItem.new({
    id: "compact", text: "Compact layout", checked: false, accelerator: "CmdOrCtrl+Shift+M", action,
  });
  const bar = await menu.Menu.new({ action, items: menuBarItems(compact, action) });
  const context = await menu.Menu.new({ action, items: contextItems(compact, action) });
  let previous = await bar.setAsAppMenu();
  setResult(outcome, { ok: true, text: "page menu installed as the application menu" });

  onMenuActivation(async ({ message, index }) => {
    if (message === "hello") log.add(`#${index} hello — from a native menu item`);
    if (message === "clear-log") log.replaceChildren();
    if (message === "compact") {
      const checked = await attempt(compact.isChecked());
      document.body.classList.toggle("compact", checked.ok && checked.value);
      log.add(`#${index} compact → ${checked.ok ? checked.value : checked.error}`);
    }
  });

  body.addEventListener("contextmenu", async (event) => {
    event.preventDefault();
    const shown = await attempt(context.popup({ x: event.clientX, y: event.clientY }));
    if (!shown.ok) setResult(outcome, shown);
  });

  // Installing a menu answers the one it replaced, so the button swaps the two back and forth.
  let showingPage = true;
  swap.addEventListener("click", async () => {
    if (previous === null) return setResult(outcome, { ok: true, text: "there was no previous menu" });
    const installed = await attempt(previous.setAsAppMenu());
    if (!installed.ok) return setResult(outcome, installed);
    previous = installed.value;
    showingPage = !showingPage;
    swap.textContent = showingPage ? "Restore the previous menu bar" : "Install the page's menu bar";
    setResult(outcome, { ok: true, text: showingPage ? "page menu installed" : "previous menu bar restored" });
  });
}
