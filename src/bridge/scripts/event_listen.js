// Registers one listener of the page with the page's listener registry (the global named
// REGISTRY, made here when missing; it and each event's object have no prototype and are
// read-only, non-enumerable and non-configurable): {target, handlerId} under its id, read-only,
// non-enumerable and configurable, so that unlistening can remove it. The native side fills in
// REGISTRY and EVENT as quoted names, EVENT_ID and HANDLER_ID as numbers and TARGET as JSON. Only
// the line after these comments reaches the page, as written there.
(function () { if (window[REGISTRY] === undefined) { Object.defineProperty(window, REGISTRY, { value: Object.create(null) }); } const listeners = window[REGISTRY]; if (listeners[EVENT] === undefined) { Object.defineProperty(listeners, EVENT, { value: Object.create(null) }); } Object.defineProperty(listeners[EVENT], EVENT_ID, { value: { target: TARGET, handlerId: HANDLER_ID }, configurable: true }); })()
