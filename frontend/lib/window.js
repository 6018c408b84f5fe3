// plugin:window — questions about a window. Each takes the window's label; absent means the
// window this document lives in, and an unknown label rejects with LabelNotFoundError.
import { call } from "./core.js";

export const getAllWindows = () => call("window", "get_all_windows");
export const scaleFactor = (label = null) => call("window", "scale_factor", { label });
export const innerPosition = (label = null) => call("window", "inner_position", { label });
export const outerPosition = (label = null) => call("window", "outer_position", { label });
export const innerSize = (label = null) => call("window", "inner_size", { label });
export const outerSize = (label = null) => call("window", "outer_size", { label });
export const isFullscreen = (label = null) => call("window", "is_fullscreen", { label });
export const isMinimized = (label = null) => call("window", "is_minimized", { label });
export const isMaximized = (label = null) => call("window", "is_maximized", { label });
export const isFocused = (label = null) => call("window", "is_focused", { label });
export const isDecorated = (label = null) => call("window", "is_decorated", { label });
export const isResizable = (label = null) => call("window", "is_resizable", { label });
export const isMaximizable = (label = null) => call("window", "is_maximizable", { label });
export const isMinimizable = (label = null) => call("window", "is_minimizable", { label });
export const isClosable = (label = null) => call("window", "is_closable", { label });
export const isVisible = (label = null) => call("window", "is_visible", { label });
export const isEnabled = (label = null) => call("window", "is_enabled", { label });
export const isAlwaysOnTop = (label = null) => call("window", "is_always_on_top", { label });
export const title = (label = null) => call("window", "title", { label });
export const theme = (label = null) => call("window", "theme", { label });
export const currentMonitor = (label = null) => call("window", "current_monitor", { label });
export const primaryMonitor = (label = null) => call("window", "primary_monitor", { label });
export const availableMonitors = (label = null) =>
  call("window", "available_monitors", { label });
export const monitorFromPoint = (x, y, label = null) =>
  call("window", "monitor_from_point", { x, y, label });
export const cursorPosition = (label = null) => call("window", "cursor_position", { label });
// What a double click on a drag region does: maximizes the window, or restores it.
export const toggleMaximize = (label = null) =>
  call("window", "internal_toggle_maximize", { label });
