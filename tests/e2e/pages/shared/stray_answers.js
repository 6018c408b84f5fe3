// Counts answers that reach a callback that is no longer registered: the bridge's console
// warning for them. A page that checks that no answer strays loads this before its own script
// and reads (or empties) window.strayAnswers, the warnings in the order they came.
(function () {
  const strays = [];
  const warn = console.warn.bind(console);
  console.warn = (...args) => {
    if (typeof args[0] === "string" && args[0].startsWith("[HALYX] Couldn't find callback id")) {
      strays.push(args[0]);
    }
    warn(...args);
  };
  window.strayAnswers = strays;
})();
