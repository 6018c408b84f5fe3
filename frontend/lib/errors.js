// Typed errors for the texts the bridge rejects with. Every error keeps the bridge's text as its
// message, so `error.message` is exactly what a raw invoke would have rejected with.

export class QuarnelError extends Error {
  constructor(message) {
    super(message);
    this.name = new.target.name;
  }
}

// The page is not running inside Quarnel: there is no bridge to call.
export class NotInQuarnelError extends QuarnelError {
  constructor() {
    super("the Quarnel bridge is missing: this page is not running inside Quarnel");
  }
}

// "Command <command> not allowed by ACL"
export class NotAllowedError extends QuarnelError {
  constructor(message, command) {
    super(message);
    this.command = command;
  }
}

// "plugin <module> not found"
export class ModuleNotFoundError extends QuarnelError {
  constructor(message, module) {
    super(message);
    this.module = module;
  }
}

// "Command <command> not found"
export class CommandNotFoundError extends QuarnelError {
  constructor(message, command) {
    super(message);
    this.command = command;
  }
}

// "invalid args `<key>` for command `<command>`: <cause>"
export class InvalidArgsError extends QuarnelError {
  constructor(message, key, command, cause) {
    super(message);
    this.key = key;
    this.command = command;
    this.cause = cause;
  }
}

// "The resource id <rid> is invalid."
export class InvalidResourceError extends QuarnelError {
  constructor(message, rid) {
    super(message);
    this.rid = rid;
  }
}

// "window not found" or "webview not found": no window (web view) has the label given.
export class LabelNotFoundError extends QuarnelError {
  constructor(message, what) {
    super(message);
    this.what = what;
  }
}

// Path arithmetic that has no answer: "path does not have a parent", "... an extension",
// "... a basename", "unknown path", "failed to read current dir: <cause>".
export class PathError extends QuarnelError {}

// "from_bytes is only supported if ..." and the same for from_path: encoded images are refused.
export class UnsupportedError extends QuarnelError {}

// "menu error: <cause>" and "unexpected menu item kind".
export class MenuError extends QuarnelError {
  constructor(message, cause) {
    super(message);
    this.cause = cause;
  }
}

// "runtime error: <cause>": the native side could not carry the call out.
export class NativeRuntimeError extends QuarnelError {
  constructor(message, cause) {
    super(message);
    this.cause = cause;
  }
}

const patterns = [
  [/^Command (.+) not allowed by ACL$/s, (m, command) => new NotAllowedError(m, command)],
  [/^plugin (.+) not found$/s, (m, module) => new ModuleNotFoundError(m, module)],
  [/^Command (.+) not found$/s, (m, command) => new CommandNotFoundError(m, command)],
  [/^invalid args `([^`]*)` for command `([^`]*)`: (.*)$/s,
    (m, key, command, cause) => new InvalidArgsError(m, key, command, cause)],
  [/^The resource id (\d+) is invalid\.$/s, (m, rid) => new InvalidResourceError(m, Number(rid))],
  [/^(window|webview) not found$/s, (m, what) => new LabelNotFoundError(m, what)],
  [/^(path does not have (a parent|an extension|a basename)|unknown path|failed to read current dir: .*)$/s,
    (m) => new PathError(m)],
  [/^(from_bytes|from_path) is only supported if /s, (m) => new UnsupportedError(m)],
  [/^menu error: (.*)$/s, (m, cause) => new MenuError(m, cause)],
  [/^unexpected menu item kind(: .*)?$/s, (m) => new MenuError(m, m)],
  [/^runtime error: (.*)$/s, (m, cause) => new NativeRuntimeError(m, cause)],
];

// The typed error for a rejection of the bridge. Texts this module does not know become a plain
// QuarnelError; a rejection that is not a text (a page-side exception) is returned unchanged.
export function errorFromRejection(rejection) {
  if (typeof rejection !== "string") return rejection;
  for (const [pattern, make] of patterns) {
    const match = pattern.exec(rejection);
    if (match) return make(rejection, ...match.slice(1));
  }
  return new QuarnelError(rejection);
}
