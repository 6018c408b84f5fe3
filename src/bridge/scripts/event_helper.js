// Lets the page's event library drop the callback behind one of its listeners.
const listenersObjectName = __QUARNEL_SLOT_listeners_object_name__;

function unregisterListener(event, eventId) {
  const registry = window[listenersObjectName];
  const listeners = registry && registry[event];
  if (!listeners) {
    return;
  }
  // A missing entry throws here on purpose: the page library only unregisters ids it received.
  window.__HALYX_INTERNALS__.unregisterCallback(listeners[eventId].handlerId);
}

Object.defineProperty(window, '__HALYX_EVENT_PLUGIN_INTERNALS__', {
  value: { unregisterListener },
});
