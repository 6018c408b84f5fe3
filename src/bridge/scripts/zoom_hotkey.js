// Zooms the page with the command key (control elsewhere) plus "-", "=", "+" or "0", and with
// control plus the mouse wheel.
(function () {
  const osName = __QUARNEL_SLOT_os_name__;
  const minLevel = 0.2;
  const maxLevel = 10;
  const step = 0.2;
  let level = 1;

  function setLevel(next) {
    level = Math.min(maxLevel, Math.max(minLevel, next));
    window.__HALYX_INTERNALS__.invoke('plugin:webview|set_webview_zoom', { value: level });
  }

  window.addEventListener('keydown', (event) => {
    const commandHeld = osName === 'macos' ? event.metaKey : event.ctrlKey;
    if (!commandHeld) {
      return;
    }
    switch (event.key) {
      case '-':
        setLevel(level - step);
        break;
      case '=':
      case '+':
        setLevel(level + step);
        break;
      case '0':
        setLevel(1);
        break;
    }
  });

  window.addEventListener(
    'mousewheel',
    (event) => {
      if (!event.ctrlKey) {
        return;
      }
      event.preventDefault();
      setLevel(event.deltaY < 0 ? level + step : level - step);
    },
    { passive: false },
  );
})();
