// Runs the page side of the round-trip benchmarks and posts each group of figures to /report.
// The same page runs in the application (through the bridge's invoke) and in the floor program
// (through its shim); <body data-carrier> says which carrier the floor should use.
(async () => {
  const command = "plugin:app|version";
  const carrier = document.body.dataset.carrier;
  const invoke = window.__HALYX_INTERNALS__
    ? (cmd, payload) => window.__HALYX_INTERNALS__.invoke(cmd, payload)
    : (cmd, payload) => window.__bare[carrier](cmd, payload);
  const now = () => performance.timeOrigin + performance.now();
  const report = (value) => fetch("/report", { method: "POST", body: JSON.stringify(value) });
  const check = (answer) => {
    if (answer !== "0.1.0") throw new Error(`unexpected answer ${JSON.stringify(answer)}`);
  };

  // Microseconds per call, one call at a time.
  async function sequential(count, payload) {
    const start = performance.now();
    for (let i = 0; i < count; i++) check(await invoke(command, payload));
    return ((performance.now() - start) * 1000) / count;
  }
  // Microseconds per call with `width` calls in flight at any time.
  async function inFlight(count, width) {
    let started = 0;
    const start = performance.now();
    const lane = async () => {
      while (started < count) {
        started++;
        check(await invoke(command));
      }
    };
    await Promise.all(Array.from({ length: width }, lane));
    return ((performance.now() - start) * 1000) / count;
  }

  try {
    check(await invoke(command));
    await report({ kind: "startup", firstScriptAt: window.firstScriptAt, firstInvokeAt: now() });
    await sequential(500);
    const figures = { sequential: await sequential(3000), inFlight32: await inFlight(6000, 32) };
    if (carrier === "scheme") {
      figures.raw1MB = await sequential(100, new Uint8Array(1 << 20));
      figures.raw16MB = await sequential(12, new Uint8Array(16 << 20));
    }
    await report({ kind: "round-trips", figures });
    if (carrier === "scheme") {
      for (let calls = 10000; calls <= 100000; calls += 10000) {
        await inFlight(10000, 64);
        await report({ kind: "memory", calls });
      }
    }
    await report({ kind: "done" });
  } catch (error) {
    await report({ kind: "error", message: String(error) });
  }
})();
