// Runs the scripts that a test hands over through the test server and posts back what they
// gave: each script is the body of an async function; its awaited value, or what it threw,
// goes back as JSON.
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
    await fetch(`/driver/result/${id}/${ok ? "ok" : "error"}`, { method: "POST", body: value });
  }
})();
