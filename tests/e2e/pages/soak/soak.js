// One document's share of a long mixed load (the soak): calls of every kind with a fixed number
// in flight, each checked against the value it must give and counted as it settles, so that a
// call answered twice or never is seen. Half of the calls register their own callbacks (kept
// until the end of the segment) and hand the message to the bridge's `ipc`; the other half go
// through `invoke`. Between the calls the page emits events it listens to, sends large values,
// makes, reads and closes images, builds and drops menus and listens and stops listening; the
// test presses the keys of an installed menu's items, whose ids come back over channels, small
// ones in the script and large ones fetched.
//
// After soakSegment the page still holds one image, one event listener and the two channel
// callbacks of the installed menu, and says so (the dropped menus' channels are ended by the
// program and let go of here); soakLeave lets go of what would outlive the document.
(function () {
  const internals = window.__HALYX_INTERNALS__;
  const invoke = (cmd, args) => internals.invoke(cmd, args);

  const strays = window.strayAnswers;  // shared/stray_answers.js

  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

  // What this document holds, for the test to compare with the program's own counts.
  const held = { image: null, listener: null, listenerCallback: null, channels: [] };

  // The keyed menu's channels: the values each received.
  const activations = { small: [], large: [], ends: 0 };
  const ids = { small: "soak-small", large: "L".repeat(9000) };

  // The channels of the menus built and dropped: one each, let go of once the program ends it
  // (as the typed Channel does).
  const dropped = { opened: 0, ended: 0, messages: 0 };
  function droppedMenuChannel() {
    dropped.opened += 1;
    const id = internals.transformCallback((m) => {
      if (m && m.end) {
        dropped.ended += 1;
        internals.unregisterCallback(id);
      } else {
        dropped.messages += 1;
      }
    });
    return `__CHANNEL__:${id}`;
  }

  function recorder(into) {
    const id = internals.transformCallback((m) => {
      if (m && m.end) activations.ends += 1;
      else into.push(m);
    });
    held.channels.push(id);
    return `__CHANNEL__:${id}`;
  }

  // An application menu whose items send their ids over two channels: a short id, written into
  // the script, and one of 9000 characters, fetched by the bridge. Every object has an id of the
  // page's own, so installing the menu again in the next document replaces its channels. The
  // page keeps no resource of it: the program holds the installed menu.
  async function installMenu() {
    const menu = (command, args) => invoke(`plugin:menu|${command}`, args);
    const handler = recorder(activations.small);
    const [small] = await menu("new", {
      kind: "MenuItem", handler,
      options: { id: ids.small, text: "Small", accelerator: "CmdOrCtrl+Shift+U" },
    });
    const [large] = await menu("new", {
      kind: "MenuItem", handler: recorder(activations.large),
      options: { id: ids.large, text: "Large", accelerator: "CmdOrCtrl+Shift+Y" },
    });
    const [submenu] = await menu("new", {
      kind: "Submenu", handler,
      options: { id: "soak-submenu", text: "Soak",
                 items: [[small, "MenuItem"], [large, "MenuItem"]] },
    });
    const [bar] = await menu("new", {
      kind: "Menu", handler, options: { id: "soak-bar", items: [[submenu, "Submenu"]] },
    });
    const before = await menu("set_as_app_menu", { rid: bar });
    for (const rid of [small, large, submenu, bar, ...(before ? [before[0]] : [])]) {
      await invoke("plugin:resources|close", { rid });
    }
  }

  const pixels = (bytes) => Array.from({ length: bytes }, (_, i) => (i * 7) & 255);
  const largeName = "n".repeat(20000);

  // The tasks of the load, each one or more calls in a row. `call(cmd, args, expected)` makes
  // one call and checks what it gave: `{ ok: value }`, `{ err: text }` or `{ test: predicate }`.
  const tasks = {
    version: (call) => call("plugin:app|version", undefined, { ok: "0.1.0" }),
    join: (call, i) =>
      call("plugin:path|join", { paths: [`a${i}`, `b${i % 13}`] }, { ok: `a${i}/b${i % 13}` }),
    emit: (call, i, state) => {
      state.emitted += 1;
      return call("plugin:event|emit", { event: "soak-echo", payload: { seq: i } }, { ok: null });
    },
    large: (call) =>
      call("plugin:path|join", { paths: [largeName, "x"] }, { ok: `${largeName}/x` }),
    refused: (call, i) =>
      call("plugin:window|set_title", { title: `t${i}` },
           { err: "Command plugin:window|set_title not allowed by ACL" }),
    image: async (call) => {
      const rid = await call("plugin:image|new", { rgba: pixels(64), width: 4, height: 4 },
                             { test: Number.isInteger });
      if (!Number.isInteger(rid)) return;
      await call("plugin:image|rgba", { rid }, { ok: pixels(64) });
      await call("plugin:resources|close", { rid }, { ok: null });
    },
    // A context menu as a front end builds one on every right click: ids the program generates
    // and a channel of its own for its menus, then dropped. The program lets the channel go (and
    // ends it) once no menu object with its ids is left.
    menu: async (call) => {
      const handler = droppedMenuChannel();
      const entry = (v) => Array.isArray(v) && v.length === 2 && Number.isInteger(v[0]);
      const item = await call("plugin:menu|new", {
        kind: "MenuItem", handler, options: { text: "Dropped" },
      }, { test: entry });
      if (!entry(item)) return;
      const menu = await call("plugin:menu|new", {
        kind: "Menu", handler, options: { items: [[item[0], "MenuItem"]] },
      }, { test: entry });
      if (entry(menu)) {
        // The entries come with resource ids of their own, for the page to close.
        const items = await call("plugin:menu|items", { rid: menu[0], kind: "Menu" },
                                 { test: (v) => Array.isArray(v) && v.length === 1 &&
                                                v[0][1] === item[1] });
        for (const [rid] of Array.isArray(items) ? items : []) {
          await call("plugin:resources|close", { rid }, { ok: null });
        }
        await call("plugin:resources|close", { rid: menu[0] }, { ok: null });
      }
      await call("plugin:resources|close", { rid: item[0] }, { ok: null });
    },
    listen: async (call) => {
      const handler = internals.transformCallback(() => {});
      const eventId = await call("plugin:event|listen", {
        event: "soak-churn", target: { kind: "Any" }, handler,
      }, { test: Number.isInteger });
      if (Number.isInteger(eventId)) {
        await call("plugin:event|unlisten", { event: "soak-churn", eventId }, { ok: null });
      }
      internals.unregisterCallback(handler);
    },
  };
  // One round of the mix: mostly single small calls.
  const mix = ["version", "join", "emit", "version", "large", "join", "refused", "image",
               "version", "emit", "join", "menu", "version", "join", "emit", "listen"];

  function matches(expected, outcome) {
    if ("test" in expected) return "ok" in outcome && expected.test(outcome.ok);
    if ("ok" in expected) return "ok" in outcome && same(outcome.ok, expected.ok);
    return "err" in outcome && outcome.err === expected.err;
  }

  // Runs `calls` calls, `inFlight` tasks at a time; `first` numbers the first call (the soak's
  // running count). Returns what happened; the test adds the figures of every document up.
  window.soakSegment = async function ({ calls, first, inFlight }) {
    const started = performance.now();
    strays.length = 0;
    if (!window.soakMenuInstalled) {
      await installMenu();
      window.soakMenuInstalled = true;
    }
    const state = { emitted: 0 };
    const echoes = new Map();
    let echoDuplicates = 0;
    if (held.listener !== null) throw new Error("one segment per document");
    held.listenerCallback = internals.transformCallback((e) => {
      const seq = e.payload.seq;
      if (echoes.has(seq)) echoDuplicates += 1;
      echoes.set(seq, true);
    });
    held.listener = await invoke("plugin:event|listen", {
      event: "soak-echo", target: { kind: "Any" }, handler: held.listenerCallback,
    });
    if (held.image === null) {
      held.image = await invoke("plugin:image|new", { rgba: pixels(16), width: 2, height: 2 });
    }

    // A task that has begun makes all its calls: up to five past `calls` in each lane.
    const settles = new Uint8Array(calls + 8 * inFlight);
    const commands = [];
    const registered = [];
    const wrong = [];
    const perTask = {};
    let wrongCount = 0;
    let doubleSettles = 0;
    let made = 0;
    let lastProgress = performance.now();

    // One checked call; resolves with its value (undefined for a failure).
    const call = (cmd, payload, expected) => new Promise((resolve) => {
      const n = made++;
      commands[n] = cmd;
      const onSettle = (outcome) => {
        if (settles[n]++ > 0) {
          doubleSettles += 1;
          return;
        }
        lastProgress = performance.now();
        if (!matches(expected, outcome)) {
          wrongCount += 1;
          if (wrong.length < 20) wrong.push({ n: first + n, cmd, got: outcome });
        }
        resolve(outcome.ok);
      };
      if (n % 2 === 0) {
        const callback = internals.transformCallback((value) => onSettle({ ok: value }), false);
        const error = internals.transformCallback((value) => onSettle({ err: value }), false);
        registered.push(callback, error);
        // As invoke does: a payload always, `{}` for a command without arguments.
        internals.ipc({ cmd, callback, error, payload: payload ?? {}, options: undefined });
      } else {
        internals.invoke(cmd, payload).then((value) => onSettle({ ok: value }),
                                             (value) => onSettle({ err: value }));
      }
    });

    let task = 0;
    const lane = async () => {
      while (made < calls) {
        const name = mix[(first + task++) % mix.length];
        perTask[name] = (perTask[name] || 0) + 1;
        await tasks[name](call, first + made, state);
      }
    };
    // A call that never settles stalls its lane: give up after 30 s without progress.
    let stalled = false;
    await Promise.race([
      Promise.all(Array.from({ length: inFlight }, lane)),
      (async () => {
        while (performance.now() - lastProgress < 30000) await sleep(1000);
        stalled = true;
      })(),
    ]);
    const duration = performance.now() - started;

    await waitFor(() => echoes.size >= state.emitted, "every echo", 60000).catch(() => {});
    await waitFor(() => dropped.ended >= dropped.opened, "the end of every dropped menu's channel",
                  60000).catch(() => {});
    // Not a wait for anything: a second answer to a call would come now.
    await sleep(300);
    for (const id of registered) internals.unregisterCallback(id);
    let unsettled = 0;
    const pending = {};
    for (let n = 0; n < made; ++n) {
      if (settles[n] === 0) {
        unsettled += 1;
        pending[commands[n]] = (pending[commands[n]] || 0) + 1;
      }
    }
    return {
      calls: made,
      unsettled,
      pending,
      doubleSettles,
      stalled,
      strays: strays.length,
      wrongCount,
      wrong,
      perTask,
      durationMs: Math.round(duration),
      echoes: { emitted: state.emitted, delivered: echoes.size, duplicates: echoDuplicates },
      droppedMenus: { ...dropped },
    };
  };

  // What the page holds now: resources, listeners and callbacks it knows of, and the bridge's
  // own count of registered callbacks.
  window.soakHolds = function () {
    return {
      resources: held.image === null ? 0 : 1,
      listeners: held.listener === null ? 0 : 1,
      callbacks: held.channels.length + (held.listenerCallback === null ? 0 : 1),
      registeredCallbacks: internals.callbacks.size,
    };
  };

  // Waits until the keyed menu's channels brought `expected` activations of each item (or 30 s
  // passed) and describes them: indexes 0..n-1, each once, each carrying the item's id.
  window.soakChannels = async function (expected) {
    await waitFor(() => activations.small.length >= expected.small &&
                        activations.large.length >= expected.large,
                  "every menu activation on its channel").catch(() => {});
    const describe = (values, id) => {
      const indexes = values.map((m) => m.index).sort((a, b) => a - b);
      return {
        count: values.length,
        indexesInOrder: indexes.every((index, at) => index === at),
        rightMessage: values.every((m) => m.message === id),
      };
    };
    return { small: describe(activations.small, ids.small),
             large: describe(activations.large, ids.large), ends: activations.ends };
  };

  // Lets go of what the program would keep after this document: the image (resources live as
  // long as their web view) and the listener.
  window.soakLeave = async function () {
    if (held.image !== null) await invoke("plugin:resources|close", { rid: held.image });
    held.image = null;
    if (held.listener !== null) {
      await invoke("plugin:event|unlisten", { event: "soak-echo", eventId: held.listener });
      internals.unregisterCallback(held.listenerCallback);
    }
    held.listener = null;
    held.listenerCallback = null;
    return soakHolds();
  };
})();
