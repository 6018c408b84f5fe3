// Presses on elements marked with data-halyx-drag-region move or maximize the window.
const osName = __QUARNEL_SLOT_os_name__;
const markerAttribute = 'data-halyx-drag-region';
const clickableTags = new Set(['A', 'BUTTON', 'INPUT', 'SELECT', 'TEXTAREA', 'LABEL', 'SUMMARY']);
const clickableRoles = new Set([
  'button',
  'link',
  'menuitem',
  'tab',
  'checkbox',
  'radio',
  'switch',
  'option',
]);

function isClickable(element) {
  if (clickableTags.has(element.tagName)) {
    return true;
  }
  const editable = element.getAttribute('contenteditable');
  if (editable !== null && editable !== 'false') {
    return true;
  }
  const tabIndex = element.getAttribute('tabindex');
  if (tabIndex !== null && tabIndex !== '-1') {
    return true;
  }
  return clickableRoles.has(element.getAttribute('role'));
}

// Walks from the pressed element outwards; the nearest deciding element wins.
function inDragRegion(event) {
  const path = event.composedPath();
  for (let index = 0; index < path.length; index++) {
    const element = path[index];
    if (!(element instanceof HTMLElement)) {
      continue;
    }
    const marker = element.getAttribute(markerAttribute);
    if (marker === null) {
      if (isClickable(element)) {
        return false;
      }
      continue;
    }
    if (marker === 'false') {
      return false;
    }
    if (marker === 'deep') {
      return true;
    }
    if (marker === '' || marker === 'true') {
      return index === 0;
    }
  }
  return false;
}

const isMac = osName === 'macos';
// Where the latest double-click press on a drag region happened (macOS completes it on release).
let doubleClickPress = null;

document.addEventListener('mousedown', (event) => {
  if (event.button !== 0 || (event.detail !== 1 && event.detail !== 2) || !inDragRegion(event)) {
    return;
  }
  if (isMac && event.detail === 2) {
    doubleClickPress = { x: event.clientX, y: event.clientY };
    return;
  }
  event.preventDefault();
  event.stopImmediatePropagation();
  window.__HALYX_INTERNALS__.invoke(
    event.detail === 2 ? 'plugin:window|internal_toggle_maximize' : 'plugin:window|start_dragging',
  );
});

if (isMac) {
  document.addEventListener('mouseup', (event) => {
    if (
      event.button === 0 &&
      event.detail === 2 &&
      doubleClickPress !== null &&
      event.clientX === doubleClickPress.x &&
      event.clientY === doubleClickPress.y &&
      inDragRegion(event)
    ) {
      window.__HALYX_INTERNALS__.invoke('plugin:window|internal_toggle_maximize');
    }
  });
}
