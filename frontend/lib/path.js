// plugin:path — path arithmetic with "/" (nothing touches the files named) and well-known
// folders.
import { call, internals } from "./core.js";

// Base directories of resolveDirectory.
export const BaseDirectory = Object.freeze({
  Audio: 1, Cache: 2, Config: 3, Data: 4, LocalData: 5, Document: 6, Download: 7, Picture: 8,
  Public: 9, Video: 10, Resource: 11, Temp: 12, AppConfig: 13, AppData: 14, AppLocalData: 15,
  AppCache: 16, AppLog: 17, Desktop: 18, Executable: 19, Font: 20, Home: 21, Runtime: 22,
  Template: 23,
});

// The separator and list delimiter of this platform, "/" and ":".
export const sep = () => internals().plugins.path.sep;
export const delimiter = () => internals().plugins.path.delimiter;

export const resolveDirectory = (directory, path = null) =>
  call("path", "resolve_directory", { directory, path });
export const resolve = (...paths) => call("path", "resolve", { paths });
export const normalize = (path) => call("path", "normalize", { path });
export const join = (...paths) => call("path", "join", { paths });
export const dirname = (path) => call("path", "dirname", { path });
export const extname = (path) => call("path", "extname", { path });
export const basename = (path, ext = null) => call("path", "basename", { path, ext });
export const isAbsolute = (path) => call("path", "is_absolute", { path });
