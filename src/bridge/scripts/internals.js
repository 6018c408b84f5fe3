// Marks the document as hosted by the application and creates the bridge object.
Object.defineProperty(window, 'isHalyx', { value: true });
if (!('__HALYX_INTERNALS__' in window)) {
  Object.defineProperty(window, '__HALYX_INTERNALS__', { value: { plugins: {} } });
}
