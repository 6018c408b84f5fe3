// plugin:webview — the web views. Each takes the web view's label; absent means this one, and
// an unknown label rejects with LabelNotFoundError.
import { call } from "./core.js";

export const getAllWebviews = () => call("webview", "get_all_webviews");
export const position = (label = null) => call("webview", "webview_position", { label });
export const size = (label = null) => call("webview", "webview_size", { label });
