// Path syntax of the host, for the page's path helpers.
Object.defineProperty(window.__HALYX_INTERNALS__.plugins, 'path', {
  value: { sep: __QUARNEL_SLOT_path_separator__, delimiter: __QUARNEL_SLOT_path_delimiter__ },
});
