// A front end written against quarnel.d.ts: `tsc --noEmit -p frontend` checks it in CI. The
// same code, without the type annotations, runs in a plain <script type="module">.
import {
  Channel, Image, InvalidArgsError, NotAllowedError, app, event, invoke, isQuarnel, menu, path,
  window as appWindow,
} from "./quarnel.js";
import type { Event, Monitor, PhysicalSize, UnlistenFn } from "./quarnel.js";

async function describeWindow(): Promise<string> {
  const size: PhysicalSize = await appWindow.innerSize();
  const monitor: Monitor | null = await appWindow.currentMonitor();
  const version: string = await app.version();
  return `Quarnel ${version}: ${size.width}×${size.height} on ${monitor?.name ?? "no monitor"}`;
}

async function paths(): Promise<string[]> {
  const home = await path.resolveDirectory(path.BaseDirectory.Home);
  return [home, await path.join(home, "notes", "..", "todo.md"), await path.basename("a.txt", ".txt")];
}

async function followResizes(show: (size: PhysicalSize) => void): Promise<UnlistenFn> {
  return event.listen<PhysicalSize>(
    event.BuiltInEvent.Resize,
    (resized: Event<PhysicalSize>) => show(resized.payload),
    event.EventTarget.window("main"),
  );
}

async function buildMenus(onChoice: (id: string) => void): Promise<menu.Menu | null> {
  const choices = new Channel<string>(onChoice);
  const compact = await menu.CheckMenuItem.new({ text: "Compact", checked: false, action: choices });
  const pixels = new Uint8Array(16 * 16 * 4).fill(255);
  const icon = await Image.new(pixels, 16, 16);
  const file = await menu.Submenu.new({
    text: "File",
    items: [
      { id: "open", text: "Open…", accelerator: "CmdOrCtrl+O", action: choices },
      { text: "Trash", icon: "TrashEmpty", action: (id: string) => console.log(id) },
      { text: "Pixels", icon },
      compact,
      { item: "Separator" },
      { item: { About: { name: "Example", authors: ["Front-end team"] } } },
      { item: "Quit" },
    ],
  });
  const bar = await menu.Menu.new({ items: [file] });
  const items = await file.items();
  for (const item of items) {
    if (item instanceof menu.MenuItem) await item.setAccelerator("Ctrl+Shift+O");
  }
  await compact.setChecked(!(await compact.isChecked()));
  return bar.setAsAppMenu();
}

async function errors(): Promise<string> {
  try {
    await invoke("plugin:window|set_title", { title: "x" });
  } catch (error) {
    if (error instanceof NotAllowedError) return `refused: ${error.command}`;
    if (error instanceof InvalidArgsError) return `${error.key}: ${error.cause}`;
  }
  return "granted";
}

if (isQuarnel()) {
  void describeWindow().then(console.log);
  void paths();
  void followResizes((size) => console.log(size.width));
  void buildMenus((id) => console.log(`chose ${id}`));
  void errors();
}
