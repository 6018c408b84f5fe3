// Quarnel's bridge as a typed ES module: one function per command this program serves to the
// page, classes for the native objects it holds, typed errors. No dependencies and no build
// step: `import { app, window } from "./quarnel/quarnel.js"` in a <script type="module">.
// Declarations: quarnel.d.ts. Reference: docs/bridge.md.
export { isQuarnel, invoke, currentLabels } from "./lib/core.js";
export * from "./lib/errors.js";
export { Channel } from "./lib/channel.js";
export { Image } from "./lib/image.js";
export { unservedCommands } from "./lib/unserved.js";
export * as app from "./lib/app.js";
export * as path from "./lib/path.js";
export * as event from "./lib/event.js";
export * as window from "./lib/window.js";
export * as webview from "./lib/webview.js";
export * as image from "./lib/image.js";
export * as resources from "./lib/resources.js";
export * as menu from "./lib/menu.js";
