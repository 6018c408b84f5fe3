// plugin:menu — native menus built by the page. Each class holds its object's resource id (rid)
// and item id; activations of items arrive over a Channel (or a function given as `action`).
import { call } from "./core.js";
import { Channel } from "./channel.js";
import { Resource } from "./resources.js";

// The channel of items that were given no action: activations are dropped.
let silentChannel = null;
const silent = () => (silentChannel ??= new Channel());

// An action may be a Channel (it receives the chosen item's id) or a function of that id.
function channelFor(action) {
  if (action instanceof Channel) return action;
  if (typeof action === "function") return new Channel(action);
  return silent();
}

// Items for an items list: existing objects stand as [rid, kind]; in a new item's description a
// function `action` becomes its channel, also inside a submenu's own items.
function itemsList(items) {
  return items.map((item) => {
    if (item instanceof MenuObject) return item.toJSON();
    if (item === null || typeof item !== "object" || Array.isArray(item)) return item;
    const { action, ...spec } = item;
    if (action !== undefined) spec.handler = channelFor(action);
    if (Array.isArray(spec.items)) spec.items = itemsList(spec.items);
    return spec;
  });
}

// A popup position: { Logical: { x, y } }, { Physical: { x, y } }, or { x, y } in logical points.
const popupPosition = (at) =>
  at === null || at === undefined || "Logical" in at || "Physical" in at
    ? (at ?? null)
    : { Logical: { x: at.x, y: at.y } };

function newArgs(kind, options) {
  const { action, items, ...rest } = options;
  const wire = { ...rest };
  if (items !== undefined) wire.items = itemsList(items);
  return { kind, options: wire, handler: channelFor(action) };
}

// The base of every menu class.
export class MenuObject extends Resource {
  constructor(rid, id, kind) {
    super(rid);
    this.id = id;
    this.kind = kind;
  }

  // [rid, kind]: the form in which an items list names an existing object.
  toJSON() {
    return [this.rid, this.kind];
  }
}

// The object of a [rid, item id, kind] entry that items, get and removeAt answer.
function fromEntry(entry) {
  if (entry === null) return null;
  const [rid, id, kind] = entry;
  const Class = classes[kind] ?? MenuObject;
  return new Class(rid, id, kind);
}

// What the two kinds with children share.
const container = (Base) =>
  class extends Base {
    append(items) {
      return call("menu", "append", { rid: this.rid, kind: this.kind, items: itemsList([items].flat()) });
    }
    prepend(items) {
      return call("menu", "prepend", { rid: this.rid, kind: this.kind, items: itemsList([items].flat()) });
    }
    insert(items, position) {
      return call("menu", "insert", {
        rid: this.rid, kind: this.kind, items: itemsList([items].flat()), position,
      });
    }
    remove(item) {
      return call("menu", "remove", { rid: this.rid, kind: this.kind, item: item.toJSON() });
    }
    async removeAt(position) {
      return fromEntry(await call("menu", "remove_at", { rid: this.rid, kind: this.kind, position }));
    }
    async items() {
      return (await call("menu", "items", { rid: this.rid, kind: this.kind })).map(fromEntry);
    }
    async get(id) {
      return fromEntry(await call("menu", "get", { rid: this.rid, kind: this.kind, id }));
    }
    // Shows it as a context menu: at `at` from the top-left corner of the window's content area,
    // or at the pointer; in this document's window, or the window labelled `window`.
    popup(at = null, window = null) {
      return call("menu", "popup", { rid: this.rid, kind: this.kind, at: popupPosition(at), window });
    }
  };

// Label, enabled flag and shortcut, for the kinds that have them.
const labelled = (Base) =>
  class extends Base {
    text() {
      return call("menu", "text", { rid: this.rid, kind: this.kind });
    }
    setText(text) {
      return call("menu", "set_text", { rid: this.rid, kind: this.kind, text });
    }
  };
const enableable = (Base) =>
  class extends Base {
    isEnabled() {
      return call("menu", "is_enabled", { rid: this.rid, kind: this.kind });
    }
    setEnabled(enabled) {
      return call("menu", "set_enabled", { rid: this.rid, kind: this.kind, enabled });
    }
  };
const withShortcut = (Base) =>
  class extends Base {
    // null, or a text that is no valid accelerator, removes the shortcut.
    setAccelerator(accelerator) {
      return call("menu", "set_accelerator", { rid: this.rid, kind: this.kind, accelerator });
    }
  };
const withIcon = (Base) =>
  class extends Base {
    // A system icon name, an Image (or its rid), { rgba, width, height }, or null for none.
    setIcon(icon) {
      return call("menu", "set_icon", { rid: this.rid, kind: this.kind, icon });
    }
  };

async function create(Class, kind, options) {
  const [rid, id] = await call("menu", "new", newArgs(kind, options));
  return new Class(rid, id, kind);
}

export class Menu extends container(MenuObject) {
  // options: { id?, items?, action? }
  static new(options = {}) {
    return create(Menu, "Menu", options);
  }

  // A new menu laid out like the application's default menu bar (not installed).
  static async default() {
    const [rid, id] = await call("menu", "create_default");
    return new Menu(rid, id, "Menu");
  }

  // Installs this menu as the application's menu bar; resolves with the one it replaced.
  async setAsAppMenu() {
    const previous = await call("menu", "set_as_app_menu", { rid: this.rid });
    return previous === null ? null : new Menu(previous[0], previous[1], "Menu");
  }

  // Records this menu as a window's menu (on this platform the menu bar stays the application
  // menu); resolves with the window's previous menu.
  async setAsWindowMenu(window = null) {
    const previous = await call("menu", "set_as_window_menu", { rid: this.rid, window });
    return previous === null ? null : new Menu(previous[0], previous[1], "Menu");
  }
}

export class Submenu extends withIcon(enableable(labelled(container(MenuObject)))) {
  // options: { text?, id?, enabled?, icon?, items? }
  static new(options = {}) {
    return create(Submenu, "Submenu", options);
  }

  setAsWindowsMenuForNSApp() {
    return call("menu", "set_as_windows_menu_for_nsapp", { rid: this.rid });
  }

  setAsHelpMenuForNSApp() {
    return call("menu", "set_as_help_menu_for_nsapp", { rid: this.rid });
  }
}

export class MenuItem extends withShortcut(enableable(labelled(MenuObject))) {
  // options: { text?, id?, enabled?, accelerator?, action? }
  static new(options = {}) {
    return create(MenuItem, "MenuItem", options);
  }
}

export class CheckMenuItem extends withShortcut(enableable(labelled(MenuObject))) {
  // options: { text?, id?, enabled?, checked?, accelerator?, action? }
  static new(options = {}) {
    return create(CheckMenuItem, "Check", options);
  }

  isChecked() {
    return call("menu", "is_checked", { rid: this.rid });
  }

  setChecked(checked) {
    return call("menu", "set_checked", { rid: this.rid, checked });
  }
}

export class IconMenuItem extends withIcon(withShortcut(enableable(labelled(MenuObject)))) {
  // options: { text?, icon?, id?, enabled?, accelerator?, action? }
  static new(options = {}) {
    return create(IconMenuItem, "Icon", options);
  }
}

export class PredefinedMenuItem extends labelled(MenuObject) {
  // options: { item, text? }; item is a predefined name ("Copy", "Separator", ...) or
  // { About: null | AboutPanelInfo }.
  static new(options) {
    return create(PredefinedMenuItem, "Predefined", options);
  }
}

const classes = {
  Menu,
  Submenu,
  MenuItem,
  Check: CheckMenuItem,
  Icon: IconMenuItem,
  Predefined: PredefinedMenuItem,
};
