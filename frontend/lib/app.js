// plugin:app — facts about the application.
import { call } from "./core.js";

export const name = () => call("app", "name");
export const version = () => call("app", "version");
export const identifier = () => call("app", "identifier");
export const shellVersion = () => call("app", "halyx_version");
export const bundleType = () => call("app", "bundle_type");
export const supportsMultipleWindows = () => call("app", "supports_multiple_windows");
