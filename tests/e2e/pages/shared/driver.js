// Runs the scripts that a test hands over through the test server and posts back what they
// gave: each script is the body of an async function; its awaited value, or what it threw,
// goes back as JSON.
//
// Scripts wait for what they need with waitFor(condition, what, ms): it resolves with the first
// truthy value that `condition` (possibly async) gives, checked every 25 ms, and throws after
// `ms` milliseconds (30 s unless given) saying what was awaited: `what`, or what the function
// `what` gives then (the state the test saw, say). The test side waits a minute for a script.
window.waitFor = async (condition, what, ms = 30000) => {
  const deadline = performance.now() + ms;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (performance.now() >= deadline) {
      const described = typeof what === "function" ? what() : what;
      throw new Error(`waited ${ms} ms for ${described}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
};

(async function drive() {
  const AsyncFunction = Object.getPrototypeOf(async function () {}).constructor;
  // Names this document, so that a poll left behind by an earlier document takes no work.
  const page = Math.random().toString(36).slice(2);
  for (;;) {
    let text = "";
    try {
      text = await (await fetch(`/driver/next?page=${page}`, { cache: "no-store" })).text();
    } catch (error) {
      await new Promise((resolve) => setTimeout(resolve, 200));
      continue;
    }
    if (!text) continue;
    const newline = text.indexOf("\n");
    const id = text.slice(0, newline);
    let ok = true;
    let value;
    try {
      value = JSON.stringify((await new AsyncFunction(text.slice(newline + 1))()) ?? null);
    } catch (error) {
      ok = false;
      value = JSON.stringify(error instanceof Error ? `${error.name}: ${error.message}` : error);
    }
    // keepalive: a script may end by starting a navigation (a reload, a new address, a step
    // back), and the result must still arrive when its document goes. The engine carries up to
    // 64 KiB that way; at most three bytes a character, longer results go without it. Not
    // awaited: when the document goes into the back-forward cache with the post under way, the
    // promise may never settle in it, and a document shown again must still ask for work.
    fetch(`/driver/result/${id}/${ok ? "ok" : "error"}`,
          { method: "POST", body: value, keepalive: value.length <= 16384 }).catch(() => {});
  }
})();
