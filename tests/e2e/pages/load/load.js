// A long run of bridge calls with a fixed number in flight. Every call's answer is checked
// against the value its case expects, and every answer is counted: a call must settle exactly
// once. Half of the calls go through `invoke`; the other half register their own callbacks
// (not removed after the first run) and hand the message to the bridge's `ipc`, so that a second
// answer to the same call would be seen. A stray answer to a callback that is gone shows up as
// the bridge's console warning, which is counted too.
(function () {
  const internals = window.__HALYX_INTERNALS__;

  const strays = window.strayAnswers;  // shared/stray_answers.js

  const ok = (value) => ({ ok: value });
  const err = (text) => ({ err: text });
  const isSize = (v) =>
    v !== null && typeof v === "object" && Number.isInteger(v.width) && v.width > 0 &&
    Number.isInteger(v.height) && v.height > 0 && Object.keys(v).length === 2;

  // Each case: the command, its payload and options for call number i, and the expected outcome
  // (`ok` value compared as JSON, `err` text, or a predicate over the resolved value).
  const cases = [
    { name: "version", cmd: "plugin:app|version", expect: () => ok("0.1.0") },
    { name: "name", cmd: "plugin:app|name", expect: () => ok("Quarnel") },
    {
      name: "join",
      cmd: "plugin:path|join",
      args: (i) => ({ paths: [`a${i}`, `b${i % 13}`, `c${i}.txt`] }),
      expect: (i) => ok(`a${i}/b${i % 13}/c${i}.txt`),
    },
    {
      name: "joinParent",
      cmd: "plugin:path|join",
      args: (i) => ({ paths: [`/root${i % 5}`, `x${i}`, "..", `y${i}`] }),
      expect: (i) => ok(`/root${i % 5}/y${i}`),
    },
    {
      name: "joinEmpty",
      cmd: "plugin:path|join",
      args: (i) => ({ paths: [`p${i}`, "./q", "", "r/"] }),
      expect: (i) => ok(`p${i}/q/r`),
    },
    {
      name: "basename",
      cmd: "plugin:path|basename",
      args: (i) => ({ path: `dir${i}/file${i}.txt`, ext: ".txt" }),
      expect: (i) => ok(`file${i}`),
    },
    {
      name: "normalize",
      cmd: "plugin:path|normalize",
      args: (i) => ({ path: `a/./b${i}/../c${i}/` }),
      expect: (i) => ok(`a/c${i}/`),
    },
    {
      name: "isAbsolute",
      cmd: "plugin:path|is_absolute",
      args: (i) => ({ path: i % 2 ? `/x${i}` : `x${i}` }),
      expect: (i) => ok(i % 2 === 1),
    },
    {
      name: "innerSize",
      cmd: "plugin:window|inner_size",
      expect: () => ({ test: isSize }),
    },
    {
      name: "emit",
      cmd: "plugin:event|emit",
      args: (i) => ({ event: "load-echo", payload: { seq: i } }),
      expect: () => ok(null),
    },
    {
      name: "setSize",
      cmd: "plugin:window|set_size",
      args: (i) => ({ value: { Physical: { width: 400 + (i % 100), height: 300 } } }),
      expect: () => err("Command plugin:window|set_size not allowed by ACL"),
    },
    {
      name: "setTitle",
      cmd: "plugin:window|set_title",
      args: (i) => ({ title: `t${i}` }),
      expect: () => err("Command plugin:window|set_title not allowed by ACL"),
    },
    { name: "tray", cmd: "plugin:tray|new", expect: () => err("plugin tray not found") },
    {
      name: "notServed",
      cmd: "plugin:app|register_listener",
      expect: () => err("Command register_listener not found"),
    },
    {
      name: "missingKey",
      cmd: "plugin:path|normalize",
      args: () => ({}),
      expect: () =>
        err("invalid args `path` for command `normalize`: command normalize missing required key path"),
    },
    {
      name: "bytes",
      cmd: "plugin:path|normalize",
      args: (i) => new Uint8Array([i & 255, 1, 2]),
      expect: () =>
        err("invalid args `path` for command `normalize`: command normalize expected a value " +
            "for key path but the IPC call used a bytes payload"),
    },
    {
      name: "fetchGone",
      cmd: "plugin:__HALYX_CHANNEL__|fetch",
      args: () => null,
      // Data ids count up from 0 in this run; ids this high are never handed out.
      options: (i) => ({ headers: { "Halyx-Channel-Id": String(4000000000 + (i % 1000)) } }),
      expect: () => err("data not found"),
    },
  ];

  function matches(expected, outcome) {
    if ("test" in expected) return outcome.ok !== undefined && expected.test(outcome.ok);
    if ("ok" in expected) return "ok" in outcome && JSON.stringify(outcome.ok) === JSON.stringify(expected.ok);
    return "err" in outcome && outcome.err === expected.err;
  }

  // Sends one call with callbacks that stay registered: each run is counted.
  function sendCounted(cmd, payload, options, onSettle) {
    const callback = internals.transformCallback((value) => onSettle({ ok: value }), false);
    const error = internals.transformCallback((value) => onSettle({ err: value }), false);
    internals.ipc({ cmd, callback, error, payload, options });
    return [callback, error];
  }

  function sendWithInvoke(cmd, payload, options, onSettle) {
    internals.invoke(cmd, payload, options).then(
      (value) => onSettle({ ok: value }),
      (value) => onSettle({ err: value }),
    );
  }

  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  // Page-side channel of menu activations: the values of one channel, by index.
  function channelRecorder() {
    const record = { values: [], ends: 0 };
    const id = internals.transformCallback((m) => {
      if (m && m.end) record.ends += 1;
      else record.values.push(m);
    });
    return { ref: `__CHANNEL__:${id}`, record };
  }

  // Installs an application menu whose items send their ids over two channels: a short id
  // (written into the script) and one of 9000 characters (fetched by the bridge).
  window.installLoadMenu = async function () {
    const menu = (command, args) => internals.invoke(`plugin:menu|${command}`, args);
    const small = channelRecorder();
    const large = channelRecorder();
    const ids = { small: "load-small", large: "L".repeat(9000) };
    const [smallItem] = await menu("new", {
      kind: "MenuItem", handler: small.ref,
      options: { id: ids.small, text: "Small", accelerator: "CmdOrCtrl+Shift+U" },
    });
    const [largeItem] = await menu("new", {
      kind: "MenuItem", handler: large.ref,
      options: { id: ids.large, text: "Large", accelerator: "CmdOrCtrl+Shift+Y" },
    });
    const [submenu] = await menu("new", {
      kind: "Submenu", handler: small.ref,
      options: { text: "Load", items: [[smallItem, "MenuItem"], [largeItem, "MenuItem"]] },
    });
    const [bar] = await menu("new", {
      kind: "Menu", handler: small.ref, options: { items: [[submenu, "Submenu"]] },
    });
    await menu("set_as_app_menu", { rid: bar });
    window.loadChannels = { small: small.record, large: large.record, ids };
    return true;
  };

  // Waits until `expected` activations of each item arrived (or 30 s passed) and describes them:
  // indexes must be 0..n-1, each once, each carrying the item's id.
  window.channelSummary = async function (expected) {
    const { small, large, ids } = window.loadChannels;
    await waitFor(() => small.values.length >= expected.small &&
                        large.values.length >= expected.large,
                  "every menu activation on its channel").catch(() => {});
    await sleep(300);  // not a wait for anything: an activation beyond those expected comes now
    const describe = (record, id) => {
      const indexes = record.values.map((m) => m.index).sort((a, b) => a - b);
      return {
        count: record.values.length,
        indexesInOrder: indexes.every((index, at) => index === at),
        rightMessage: record.values.every((m) => m.message === id),
        ends: record.ends,
      };
    };
    return { small: describe(small, ids.small), large: describe(large, ids.large) };
  };

  // The run itself. `toggles` maximize toggles are spread evenly over the calls.
  window.runLoad = async function ({ total, inFlight, toggles }) {
    const started = performance.now();
    strays.length = 0;  // only answers that stray during the run count
    const settles = new Uint8Array(total);
    const wrong = [];
    let wrongCount = 0;
    const perCase = {};
    const sizes = new Set();
    const registered = [];
    const echoes = new Uint8Array(total);
    let echoDuplicates = 0;
    let resizeEvents = 0;
    let next = 0;
    let settled = 0;
    let running = 0;
    let doubleSettles = 0;
    let lastProgress = performance.now();

    const listen = (event, handler) =>
      internals.invoke("plugin:event|listen", {
        event, target: { kind: "Any" }, handler: internals.transformCallback(handler),
      });
    const echoListener = await listen("load-echo", (e) => {
      const seq = e.payload.seq;
      if (echoes[seq]++ > 0) echoDuplicates += 1;
    });
    const resizeListener = await listen("halyx://resize", () => { resizeEvents += 1; });
    const initial = await internals.invoke("plugin:window|inner_size");
    const toggleAt = new Set(
      Array.from({ length: toggles }, (_, k) => Math.floor(((k + 1) * total) / (toggles + 1))));
    let toggled = 0;

    let finish;
    const finished = new Promise((resolve) => { finish = resolve; });
    const pump = () => {
      while (running < inFlight && next < total) {
        const i = next++;
        running += 1;
        let command;
        let expected;
        let payload;
        let options;
        if (toggleAt.has(i)) {
          toggled += 1;
          command = "plugin:window|internal_toggle_maximize";
          expected = ok(null);
          perCase.toggle = (perCase.toggle || 0) + 1;
        } else {
          const c = cases[i % cases.length];
          command = c.cmd;
          payload = c.args ? c.args(i) : undefined;
          options = c.options ? c.options(i) : undefined;
          expected = c.expect(i);
          perCase[c.name] = (perCase[c.name] || 0) + 1;
        }
        const onSettle = (outcome) => {
          if (settles[i]++ > 0) {
            doubleSettles += 1;
            return;
          }
          if (!matches(expected, outcome)) {
            wrongCount += 1;
            if (wrong.length < 20) wrong.push({ i, command, expected, got: outcome });
          } else if (command === "plugin:window|inner_size") {
            sizes.add(`${outcome.ok.width}x${outcome.ok.height}`);
          }
          running -= 1;
          settled += 1;
          lastProgress = performance.now();
          if (settled === total) finish();
          else pump();
        };
        if (i % 2 === 0) {
          registered.push(...sendCounted(command, payload, options, onSettle));
        } else {
          sendWithInvoke(command, payload, options, onSettle);
        }
      }
    };
    pump();
    // A call that never settles would stall the pump: give up after 30 s without progress.
    const watchdog = setInterval(() => {
      if (performance.now() - lastProgress > 30000) finish();
    }, 1000);
    await finished;
    clearInterval(watchdog);
    const duration = performance.now() - started;

    // Echoes still on their way arrive now (a minute at most; the summary shows any missing).
    const emitted = perCase.emit || 0;
    const delivered = () => echoes.reduce((n, v) => n + (v > 0 ? 1 : 0), 0);
    await waitFor(() => delivered() >= emitted, "every echo", 60000).catch(() => {});
    // The window ends where it started after an even number of toggles, once the window manager
    // has carried out the last one.
    let final = null;
    let maximized = null;
    await waitFor(async () => {
      final = await internals.invoke("plugin:window|inner_size");
      maximized = await internals.invoke("plugin:window|is_maximized");
      return !maximized && JSON.stringify(final) === JSON.stringify(initial);
    }, "the window's first size", 60000).catch(() => {});
    // Not a wait for anything: a second answer to a call would come now.
    await sleep(500);
    for (const id of registered) internals.unregisterCallback(id);
    await internals.invoke("plugin:event|unlisten", { event: "load-echo", eventId: echoListener });
    await internals.invoke("plugin:event|unlisten",
                           { event: "halyx://resize", eventId: resizeListener });

    let unsettled = 0;
    for (let i = 0; i < total; ++i) unsettled += settles[i] === 0 ? 1 : 0;
    return {
      total,
      unsettled,
      doubleSettles,
      strays: strays.length,
      wrongCount,
      wrong,
      perCase,
      durationMs: Math.round(duration),
      echoes: { emitted, delivered: delivered(), duplicates: echoDuplicates },
      resize: {
        toggles: toggled, events: resizeEvents, sizesSeen: [...sizes].sort(),
        initial, final, maximized,
      },
    };
  };
})();
