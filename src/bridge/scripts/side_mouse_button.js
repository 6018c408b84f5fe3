// Run by the native side for each press or release of the back (3) and forward (4) mouse
// buttons: fires the matching mouse event at the element under the pointer and, for a release
// the page did not cancel, goes back or forward in the history.
(function () {
  const press = __QUARNEL_SLOT_side_button__;
  const target = document.elementFromPoint(press.x, press.y) || document;
  const event = new MouseEvent(press.type, {
    button: press.button,
    buttons: press.buttons,
    clientX: press.x,
    clientY: press.y,
    screenX: press.windowScreenX + press.x,
    screenY: press.windowScreenY + press.y,
    detail: press.detail,
    bubbles: true,
    cancelable: true,
    composed: true,
    ctrlKey: press.ctrlKey,
    metaKey: press.metaKey,
    shiftKey: press.shiftKey,
    altKey: press.altKey,
  });
  // These have no initializer; the page sees the view coordinates in all of them.
  const viewCoordinates = {
    x: press.x,
    y: press.y,
    layerX: press.x,
    layerY: press.y,
    pageX: press.x,
    pageY: press.y,
  };
  for (const [name, value] of Object.entries(viewCoordinates)) {
    Object.defineProperty(event, name, { value });
  }
  const notCancelled = target.dispatchEvent(event);
  if (press.type === 'mouseup' && notCancelled) {
    if (press.button === 3) {
      window.history.back();
    } else if (press.button === 4) {
      window.history.forward();
    }
  }
})();
