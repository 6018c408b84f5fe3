// The program's key reports from the top-level document: each trusted keydown, once all the
// page's listeners have run, posted to the script message handler named HANDLER (a JSON string)
// as four flags, "1" or "0" (the page prevented it; Control, Shift, Alt held), followed by the
// key's name.
//
// The timer runs after the engine has finished the press and answered the window, so the report
// always follows that answer. The script runs in its own script world, where the page's scripts
// cannot reach the handler, the timer or the listener; what it calls is still read here, at
// document start.
(() => {
  const handler = window.webkit.messageHandlers[HANDLER];
  const later = window.setTimeout.bind(window);
  window.addEventListener("keydown", (event) => {
    if (!event.isTrusted) return;
    later(() => {
      const flag = (on) => (on ? "1" : "0");
      handler.postMessage(flag(event.defaultPrevented) + flag(event.ctrlKey) +
                          flag(event.shiftKey) + flag(event.altKey) + event.key);
    }, 0);
  }, true);
})();
