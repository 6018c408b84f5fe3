// Declarations of quarnel.js: Quarnel's bridge, typed. Sizes and positions are physical pixels
// unless a name says otherwise.

export interface PhysicalSize {
  width: number;
  height: number;
}
export interface PhysicalPosition {
  x: number;
  y: number;
}
export interface Monitor {
  name: string | null;
  size: PhysicalSize;
  position: PhysicalPosition;
  workArea: { position: PhysicalPosition; size: PhysicalSize };
  scaleFactor: number;
}
export type Theme = "light" | "dark";

/** True when the page runs inside Quarnel; outside it every call rejects with NotInQuarnelError. */
export function isQuarnel(): boolean;
/** Calls any command by its full name, e.g. "plugin:window|inner_size": the wire form. */
export function invoke<T = unknown>(
  command: string,
  args?: Record<string, unknown> | ArrayBuffer | ArrayBufferView | number[],
  options?: { headers?: Record<string, string> },
): Promise<T>;
/** The labels of the window and web view this document lives in ("main" for both). */
export function currentLabels(): { window: string; webview: string };

// ---- errors: each keeps the bridge's text as its message ----
export class QuarnelError extends Error {}
export class NotInQuarnelError extends QuarnelError {}
/** "Command <command> not allowed by ACL" */
export class NotAllowedError extends QuarnelError {
  readonly command: string;
}
/** "plugin <module> not found" */
export class ModuleNotFoundError extends QuarnelError {
  readonly module: string;
}
/** "Command <command> not found" */
export class CommandNotFoundError extends QuarnelError {
  readonly command: string;
}
/** "invalid args `<key>` for command `<command>`: <cause>" */
export class InvalidArgsError extends QuarnelError {
  readonly key: string;
  readonly command: string;
  readonly cause: string;
}
/** "The resource id <rid> is invalid." */
export class InvalidResourceError extends QuarnelError {
  readonly rid: number;
}
/** "window not found" / "webview not found" */
export class LabelNotFoundError extends QuarnelError {
  readonly what: "window" | "webview";
}
/** "path does not have a parent" (an extension, a basename), "unknown path", "failed to read current dir: …" */
export class PathError extends QuarnelError {}
/** image.fromBytes / fromPath: encoded images are refused. */
export class UnsupportedError extends QuarnelError {}
/** "menu error: <cause>", "unexpected menu item kind" */
export class MenuError extends QuarnelError {
  readonly cause: string;
}
/** "runtime error: <cause>" */
export class NativeRuntimeError extends QuarnelError {
  readonly cause: string;
}
/** The typed error for a rejection text; a non-text rejection is returned as it is. */
export function errorFromRejection(rejection: unknown): unknown;

/** Granted commands that this program does not serve; no function wraps them. */
export const unservedCommands: readonly string[];

// ---- channels ----
/** Values a command sends over time, handed to `onmessage` in the order they were sent. */
export class Channel<T = unknown> {
  constructor(onmessage?: (message: T, index: number) => void);
  readonly id: number;
  onmessage: (message: T, index: number) => void;
  /** Called once the native side has let go of the channel and every value was handed over. */
  onend: () => void;
  /** How many values arrived before their turn and wait for an earlier one. */
  readonly waiting: number;
  /** "__CHANNEL__:<id>", the reference a command takes. */
  toJSON(): string;
}

// ---- images and resources ----
export class Image {
  readonly rid: number;
  static new(rgba: ArrayLike<number>, width: number, height: number): Promise<Image>;
  /** Always rejects with UnsupportedError in this program. */
  static fromBytes(bytes: ArrayLike<number>): Promise<Image>;
  /** Always rejects with UnsupportedError in this program. */
  static fromPath(path: string): Promise<Image>;
  rgba(): Promise<Uint8Array>;
  size(): Promise<PhysicalSize>;
  close(): Promise<null>;
  toJSON(): number;
}
export const image: { readonly Image: typeof Image };
export namespace resources {
  function close(rid: number): Promise<null>;
  class Resource {
    constructor(rid: number);
    readonly rid: number;
    close(): Promise<null>;
  }
}

// ---- app ----
export namespace app {
  function name(): Promise<string>;
  function version(): Promise<string>;
  function identifier(): Promise<string>;
  function shellVersion(): Promise<string>;
  function bundleType(): Promise<"deb" | "rpm" | "appimage" | "msi" | "nsis" | null>;
  function supportsMultipleWindows(): Promise<boolean>;
}

// ---- path ----
export namespace path {
  const BaseDirectory: {
    readonly Audio: 1; readonly Cache: 2; readonly Config: 3; readonly Data: 4;
    readonly LocalData: 5; readonly Document: 6; readonly Download: 7; readonly Picture: 8;
    readonly Public: 9; readonly Video: 10; readonly Resource: 11; readonly Temp: 12;
    readonly AppConfig: 13; readonly AppData: 14; readonly AppLocalData: 15;
    readonly AppCache: 16; readonly AppLog: 17; readonly Desktop: 18; readonly Executable: 19;
    readonly Font: 20; readonly Home: 21; readonly Runtime: 22; readonly Template: 23;
  };
  type BaseDirectory = (typeof BaseDirectory)[keyof typeof BaseDirectory];
  function sep(): string;
  function delimiter(): string;
  function resolveDirectory(directory: BaseDirectory, path?: string | null): Promise<string>;
  function resolve(...paths: string[]): Promise<string>;
  function normalize(path: string): Promise<string>;
  function join(...paths: string[]): Promise<string>;
  function dirname(path: string): Promise<string>;
  function extname(path: string): Promise<string>;
  function basename(path: string, ext?: string | null): Promise<string>;
  function isAbsolute(path: string): Promise<boolean>;
}

// ---- events ----
export type EventTarget =
  | { kind: "Any" }
  | { kind: "App" }
  | { kind: "AnyLabel" | "Window" | "Webview" | "WebviewWindow"; label: string };
export interface Event<T = unknown> {
  event: string;
  payload: T;
  /** The listener's id. */
  id: number;
}
export type UnlistenFn = () => Promise<void>;
export namespace event {
  const EventTarget: {
    any(): EventTarget;
    app(): EventTarget;
    anyLabel(label: string): EventTarget;
    window(label: string): EventTarget;
    webview(label: string): EventTarget;
    webviewWindow(label: string): EventTarget;
  };
  const BuiltInEvent: {
    readonly Resize: "halyx://resize";
    readonly Move: "halyx://move";
    readonly CloseRequested: "halyx://close-requested";
    readonly Destroyed: "halyx://destroyed";
    readonly Focus: "halyx://focus";
    readonly Blur: "halyx://blur";
    readonly ScaleChange: "halyx://scale-change";
    readonly ThemeChanged: "halyx://theme-changed";
    readonly DragEnter: "halyx://drag-enter";
    readonly DragOver: "halyx://drag-over";
    readonly DragDrop: "halyx://drag-drop";
    readonly DragLeave: "halyx://drag-leave";
    readonly WindowCreated: "halyx://window-created";
    readonly WebviewCreated: "halyx://webview-created";
  };
  function listen<T = unknown>(
    event: string,
    handler: (event: Event<T>) => void,
    target?: EventTarget,
  ): Promise<UnlistenFn>;
  function once<T = unknown>(
    event: string,
    handler: (event: Event<T>) => void,
    target?: EventTarget,
  ): Promise<UnlistenFn>;
  function listenToCurrentWindow<T = unknown>(
    event: string,
    handler: (event: Event<T>) => void,
  ): Promise<UnlistenFn>;
  function emit(event: string, payload?: unknown): Promise<null>;
  function emitTo(target: EventTarget, event: string, payload?: unknown): Promise<null>;
}

// ---- window and web view ----
export namespace window {
  function getAllWindows(): Promise<string[]>;
  function scaleFactor(label?: string | null): Promise<number>;
  function innerPosition(label?: string | null): Promise<PhysicalPosition>;
  function outerPosition(label?: string | null): Promise<PhysicalPosition>;
  function innerSize(label?: string | null): Promise<PhysicalSize>;
  function outerSize(label?: string | null): Promise<PhysicalSize>;
  function isFullscreen(label?: string | null): Promise<boolean>;
  function isMinimized(label?: string | null): Promise<boolean>;
  function isMaximized(label?: string | null): Promise<boolean>;
  function isFocused(label?: string | null): Promise<boolean>;
  function isDecorated(label?: string | null): Promise<boolean>;
  function isResizable(label?: string | null): Promise<boolean>;
  function isMaximizable(label?: string | null): Promise<boolean>;
  function isMinimizable(label?: string | null): Promise<boolean>;
  function isClosable(label?: string | null): Promise<boolean>;
  function isVisible(label?: string | null): Promise<boolean>;
  function isEnabled(label?: string | null): Promise<boolean>;
  function isAlwaysOnTop(label?: string | null): Promise<boolean>;
  function title(label?: string | null): Promise<string>;
  function theme(label?: string | null): Promise<Theme>;
  function currentMonitor(label?: string | null): Promise<Monitor | null>;
  function primaryMonitor(label?: string | null): Promise<Monitor | null>;
  function availableMonitors(label?: string | null): Promise<Monitor[]>;
  function monitorFromPoint(x: number, y: number, label?: string | null): Promise<Monitor | null>;
  function cursorPosition(label?: string | null): Promise<PhysicalPosition>;
  function toggleMaximize(label?: string | null): Promise<null>;
}
export namespace webview {
  function getAllWebviews(): Promise<{ window_label: string; label: string }[]>;
  function position(label?: string | null): Promise<PhysicalPosition>;
  function size(label?: string | null): Promise<PhysicalSize>;
}

// ---- menus ----
export namespace menu {
  type MenuKind = "Menu" | "MenuItem" | "Predefined" | "Submenu" | "Check" | "Icon";
  type SystemIcon =
    | "Add" | "Advanced" | "Bluetooth" | "Bookmarks" | "Caution" | "ColorPanel" | "ColumnView"
    | "Computer" | "EnterFullScreen" | "Everyone" | "ExitFullScreen" | "FlowView" | "Folder"
    | "FolderBurnable" | "FolderSmart" | "FollowLinkFreestanding" | "FontPanel" | "GoLeft"
    | "GoRight" | "Home" | "IChatTheater" | "IconView" | "Info" | "InvalidDataFreestanding"
    | "LeftFacingTriangle" | "ListView" | "LockLocked" | "LockUnlocked" | "MenuMixedState"
    | "MenuOnState" | "MobileMe" | "MultipleDocuments" | "Network" | "Path"
    | "PreferencesGeneral" | "QuickLook" | "RefreshFreestanding" | "Refresh" | "Remove"
    | "RevealFreestanding" | "RightFacingTriangle" | "Share" | "Slideshow" | "SmartBadge"
    | "StatusAvailable" | "StatusNone" | "StatusPartiallyAvailable" | "StatusUnavailable"
    | "StopProgressFreestanding" | "StopProgress" | "TrashEmpty" | "TrashFull" | "User"
    | "UserAccounts" | "UserGroup" | "UserGuest";
  /** A system icon, an Image or its rid, or raw RGBA pixels. */
  type Icon = SystemIcon | Image | number | { rgba: ArrayLike<number>; width: number; height: number };
  type PredefinedName =
    | "Separator" | "Copy" | "Cut" | "Paste" | "SelectAll" | "Undo" | "Redo" | "Minimize"
    | "Maximize" | "Fullscreen" | "Hide" | "HideOthers" | "ShowAll" | "CloseWindow" | "Quit"
    | "Services" | "BringAllToFront";
  interface AboutPanelInfo {
    name?: string; version?: string; shortVersion?: string; authors?: string[];
    comments?: string; copyright?: string; license?: string; website?: string;
    websiteLabel?: string; credits?: string; icon?: Icon;
  }
  type PredefinedItem = PredefinedName | { About: AboutPanelInfo | null };
  /** Receives the chosen item's id. */
  type Action = Channel<string> | ((id: string) => void);

  // Descriptions of new items inside an items list (the first form that fits is taken).
  interface PredefinedSpec { item: PredefinedItem; text?: string }
  interface CheckSpec {
    text: string; checked: boolean; id?: string; enabled?: boolean; accelerator?: string;
    action?: Action;
  }
  interface SubmenuSpec {
    text: string; items: ItemSpec[]; id?: string; enabled?: boolean; icon?: Icon;
  }
  interface IconSpec {
    text: string; icon: Icon; id?: string; enabled?: boolean; accelerator?: string;
    action?: Action;
  }
  interface PlainSpec {
    text: string; id?: string; enabled?: boolean; accelerator?: string; action?: Action;
  }
  type ItemSpec =
    | MenuItem | PredefinedMenuItem | Submenu | CheckMenuItem | IconMenuItem
    | PredefinedSpec | CheckSpec | SubmenuSpec | IconSpec | PlainSpec;
  type PopupPosition =
    | { x: number; y: number }
    | { Logical: { x: number; y: number } }
    | { Physical: { x: number; y: number } };

  /** The base of every menu class. */
  abstract class MenuObject {
    readonly rid: number;
    /** The item id: given at creation or generated. */
    readonly id: string;
    readonly kind: MenuKind;
    close(): Promise<null>;
    toJSON(): [number, MenuKind];
  }
  type AnyItem = MenuItem | PredefinedMenuItem | Submenu | CheckMenuItem | IconMenuItem;
  /** What Menu and Submenu share. */
  interface Container {
    append(items: ItemSpec | ItemSpec[]): Promise<null>;
    prepend(items: ItemSpec | ItemSpec[]): Promise<null>;
    insert(items: ItemSpec | ItemSpec[], position: number): Promise<null>;
    remove(item: AnyItem): Promise<null>;
    removeAt(position: number): Promise<AnyItem | null>;
    items(): Promise<AnyItem[]>;
    get(id: string): Promise<AnyItem | null>;
    popup(at?: PopupPosition | null, window?: string | null): Promise<null>;
  }
  interface Menu extends Container {}
  class Menu extends MenuObject {
    readonly kind: "Menu";
    static new(options?: { id?: string; items?: ItemSpec[]; action?: Action }): Promise<Menu>;
    static default(): Promise<Menu>;
    setAsAppMenu(): Promise<Menu | null>;
    setAsWindowMenu(window?: string | null): Promise<Menu | null>;
  }
  interface Submenu extends Container {}
  class Submenu extends MenuObject {
    readonly kind: "Submenu";
    static new(options?: {
      text?: string; id?: string; enabled?: boolean; icon?: Icon; items?: ItemSpec[];
    }): Promise<Submenu>;
    text(): Promise<string>;
    setText(text: string): Promise<null>;
    isEnabled(): Promise<boolean>;
    setEnabled(enabled: boolean): Promise<null>;
    setIcon(icon: Icon | null): Promise<null>;
    setAsWindowsMenuForNSApp(): Promise<null>;
    setAsHelpMenuForNSApp(): Promise<null>;
  }
  class MenuItem extends MenuObject {
    readonly kind: "MenuItem";
    static new(options?: {
      text?: string; id?: string; enabled?: boolean; accelerator?: string; action?: Action;
    }): Promise<MenuItem>;
    text(): Promise<string>;
    setText(text: string): Promise<null>;
    isEnabled(): Promise<boolean>;
    setEnabled(enabled: boolean): Promise<null>;
    setAccelerator(accelerator: string | null): Promise<null>;
  }
  class CheckMenuItem extends MenuObject {
    readonly kind: "Check";
    static new(options?: {
      text?: string; id?: string; enabled?: boolean; checked?: boolean; accelerator?: string;
      action?: Action;
    }): Promise<CheckMenuItem>;
    text(): Promise<string>;
    setText(text: string): Promise<null>;
    isEnabled(): Promise<boolean>;
    setEnabled(enabled: boolean): Promise<null>;
    setAccelerator(accelerator: string | null): Promise<null>;
    isChecked(): Promise<boolean>;
    setChecked(checked: boolean): Promise<null>;
  }
  class IconMenuItem extends MenuObject {
    readonly kind: "Icon";
    static new(options?: {
      text?: string; icon?: Icon; id?: string; enabled?: boolean; accelerator?: string;
      action?: Action;
    }): Promise<IconMenuItem>;
    text(): Promise<string>;
    setText(text: string): Promise<null>;
    isEnabled(): Promise<boolean>;
    setEnabled(enabled: boolean): Promise<null>;
    setAccelerator(accelerator: string | null): Promise<null>;
    setIcon(icon: Icon | null): Promise<null>;
  }
  class PredefinedMenuItem extends MenuObject {
    readonly kind: "Predefined";
    static new(options: { item: PredefinedItem; text?: string }): Promise<PredefinedMenuItem>;
    text(): Promise<string>;
    setText(text: string): Promise<null>;
  }
}
