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
  // CPU time per call: the harness reads the CPU time of the program and of the engine's
  // processes at "cpu-start" and holds the page's next request until it has; "cpu-end" reads them
  // again once every call of the batch has settled.
  async function measured(name, calls, batch) {
    await report({ kind: "cpu-start", name });
    await fetch("/held/cpu-started");
    const perCall = await batch();
    await report({ kind: "cpu-end", name, calls });
    return perCall;
  }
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

  // Large values over the scheme, in milliseconds per operation. The application makes an image
  // from an `rgba` array of `bytes` numbers, reads it back and closes it; the floor moves the same
  // JSON text: "keep" takes it in, "give" hands it back, "echo" does both in one round trip.
  // Each size starts with one unmeasured round so that first-touch costs do not count.
  const pixels = (bytes) => Array.from({ length: bytes }, (_, i) => (i * 7 + (i >> 9)) & 255);
  const side = (bytes) => Math.sqrt(bytes / 4);
  async function largeImage(bytes, rounds) {
    const payload = { rgba: pixels(bytes), width: side(bytes), height: side(bytes) };
    const fits = (answer) => {
      if (answer.length !== bytes) throw new Error(`${answer.length} bytes came back`);
    };
    const times = { new: 0, rgba: 0, total: 0 };
    for (let round = 0; round <= rounds; round++) {
      const t0 = performance.now();
      let t1;
      let t2;
      if (window.__HALYX_INTERNALS__) {
        const rid = await invoke("plugin:image|new", payload);
        t1 = performance.now();
        fits(await invoke("plugin:image|rgba", { rid }));
        t2 = performance.now();
        await invoke("plugin:resources|close", { rid });
      } else {
        await invoke("keep", payload);
        t1 = performance.now();
        fits((await invoke("give")).rgba);
        t2 = performance.now();
        fits((await invoke("echo", payload)).rgba);
      }
      const t3 = performance.now();
      if (round > 0) {
        times.new += (t1 - t0) / rounds;
        times.rgba += (t2 - t1) / rounds;
        // The floor's echo carries the same JSON both ways in one round trip.
        times.total += (window.__HALYX_INTERNALS__ ? t3 - t0 : t3 - t2) / rounds;
      }
    }
    return times;
  }
  // A path command given a long JSON argument: `join` of `count` names; the floor echoes it.
  async function largePathArgument(count, rounds) {
    const payload = { paths: Array.from({ length: count }, (_, i) => `folder-${i}`) };
    const cmd = window.__HALYX_INTERNALS__ ? "plugin:path|join" : "echo";
    let total = 0;
    for (let round = 0; round <= rounds; round++) {
      const t0 = performance.now();
      const answer = await invoke(cmd, payload);
      if (round > 0) total += (performance.now() - t0) / rounds;
      if (answer.length === 0) throw new Error("empty answer");
    }
    return total;
  }
  async function largeValues() {
    const figures = {};
    for (const [name, bytes, rounds] of [["64KiB", 1 << 16, 20], ["1MiB", 1 << 20, 5],
                                         ["16MiB", 1 << 24, 2]]) {
      const times = await largeImage(bytes, rounds);
      figures[`imageNew${name}`] = times.new;
      figures[`imageRgba${name}`] = times.rgba;
      figures[`imageNewRgbaClose${name}`] = times.total;
    }
    // About 1 MiB of JSON.
    figures.pathJoin1MiB = await largePathArgument(80000, 5);
    return figures;
  }

  try {
    check(await invoke(command));
    await report({ kind: "startup", firstScriptAt: window.firstScriptAt, firstInvokeAt: now() });
    await sequential(500);
    const figures = {
      sequential: await measured("sequential", 3000, () => sequential(3000)),
      inFlight32: await measured("inFlight32", 6000, () => inFlight(6000, 32)),
    };
    if (carrier === "scheme") {
      const megabyte = new Uint8Array(1 << 20);
      figures.raw1MB = await measured("raw1MB", 100, () => sequential(100, megabyte));
      const sixteen = new Uint8Array(16 << 20);
      figures.raw16MB = await measured("raw16MB", 12, () => sequential(12, sixteen));
    }
    await report({ kind: "round-trips", figures });
    if (carrier === "scheme") {
      for (let calls = 10000; calls <= 100000; calls += 10000) {
        await inFlight(10000, 64);
        await report({ kind: "memory", calls });
      }
      await report({ kind: "peak" });
      await report({ kind: "round-trips", figures: await largeValues() });
    }
    await report({ kind: "done" });
  } catch (error) {
    await report({ kind: "error", message: String(error) });
  }
})();
