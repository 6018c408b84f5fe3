// A page that attacks the bridge: hand-made requests to the "ipc" scheme and hand-made messages
// to the "ipc" message handler, malformed, oversized and deeply nested, and requests with wrong
// invoke keys. Each barrage gives back what the page saw; wellFormed() then checks that ordinary
// calls on both carriers are still answered as they should be.
(function () {
  const internals = window.__HALYX_INTERNALS__;
  const MB = 1 << 20;
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const schemeUrl = (path) => `ipc://localhost/${path}`;
  const encoded = (command) => encodeURIComponent(command);
  const VERSION = encoded("plugin:app|version");

  // Answers that reach a callback that is no longer registered (shared/stray_answers.js).
  const strays = window.strayAnswers;

  // The page's own invoke key, read off the first request the transport sends: a page script
  // can see it, and with it a hand-made request passes the key test and reaches the reading
  // rules behind it.
  let invokeKey = null;
  async function learnKey() {
    if (invokeKey !== null) return invokeKey;
    const fetch = window.fetch;
    window.fetch = (url, init) => {
      const key = init && init.headers && new Headers(init.headers).get("Halyx-Invoke-Key");
      if (key) invokeKey = key;
      return fetch(url, init);
    };
    try {
      await internals.invoke("plugin:app|version");
    } finally {
      window.fetch = fetch;
    }
    return invokeKey;
  }

  function headers(extra = {}) {
    return {
      "Content-Type": "application/json", "Halyx-Callback": "1", "Halyx-Error": "2",
      "Halyx-Invoke-Key": invokeKey, ...extra,
    };
  }

  // One hand-made request: [status, Halyx-Response, body] with a JSON body parsed, a long body
  // given by its length.
  async function ask(path, requestHeaders, body, method = "POST") {
    try {
      const response = await fetch(schemeUrl(path), { method, headers: requestHeaders, body });
      const text = await response.text();
      const json = (response.headers.get("Content-Type") || "").startsWith("application/json");
      const value = json ? JSON.parse(text) : text;
      return [response.status, response.headers.get("Halyx-Response"),
              typeof value === "string" && value.length > 200 ? value.length : value];
    } catch (error) {
      return ["failed", String(error)];
    }
  }

  // Messages straight to the native handler, past the transport; its console.error reports
  // are collected while `during` runs.
  function post(message) {
    try {
      window.webkit.messageHandlers.ipc.postMessage(message);
      return true;
    } catch (error) {
      return String(error);
    }
  }

  // Waits for `expected` reports (two minutes at most: the huge messages take a while to
  // read), then until no further report can come.
  async function collectConsoleErrors(during, expected) {
    const seen = [];
    const original = console.error;
    console.error = (...args) => seen.push(typeof args[0] === "string" && args[0].length > 200
                                            ? args[0].length : args[0]);
    try {
      await during();
      await waitFor(() => seen.length >= expected,
                    () => `${expected} console errors; saw ${JSON.stringify(seen).slice(0, 2000)}`,
                    120000);
      // A report beyond the expected ones would have come before this answer.
      await drained("the messages that give console errors");
    } finally {
      console.error = original;
    }
    return seen;
  }

  // A message-channel envelope as the transport writes it, with callbacks that count their runs.
  function envelope(cmd, payload, extra = {}) {
    const runs = [];
    const callback = internals.transformCallback((v) => runs.push(["ok", v]), false);
    const error = internals.transformCallback((v) => runs.push(["error", v]), false);
    const message = { cmd, callback, error, payload, options: {}, __HALYX_INVOKE_KEY__: invokeKey,
                      ...extra };
    return { message, runs, ids: [callback, error] };
  }

  // Posts an ordinary call and waits for its answer (a minute at most). Messages are read in the
  // order they were posted, and what the program sends the page while it reads one (an answer
  // to a command answered at once, a refusal, a console error) reaches the page before what it
  // sends for the next. So once this answer is here, nothing more comes for the messages posted
  // before it.
  async function drained(after) {
    const marker = envelope("plugin:app|version", {});
    post(JSON.stringify(marker.message));
    await waitFor(() => marker.runs.length > 0,
                  `an answer to the call posted after ${after.slice(0, 100)}`, 60000);
    marker.ids.forEach((id) => internals.unregisterCallback(id));
  }

  // Posts a well-formed envelope and waits for its answer (a minute at most; none gives []),
  // then until no second answer can come. The commands sent this way are answered while their
  // message is read.
  async function overChannel(cmd, payload) {
    const call = envelope(cmd, payload);
    post(JSON.stringify(call.message));
    await waitFor(() => call.runs.length > 0, `an answer to ${cmd.slice(0, 100)}`, 60000)
      .catch(() => {});
    await drained(cmd);
    call.ids.forEach((id) => internals.unregisterCallback(id));
    return call.runs;
  }

  const shorten = (runs) =>
    runs.map(([kind, v]) => [kind, typeof v === "string" && v.length > 200 ? v.length : v]);

  function nested(depth, open = "[", close = "]") {
    return open.repeat(depth) + close.repeat(depth);
  }

  const barrages = {
    // Header values of every kind on the scheme.
    async schemeHeaders() {
      const many = {};
      for (let i = 0; i < 2000; ++i) many[`X-Many-${i}`] = `value ${i}`;
      return {
        hugeValue: await ask(VERSION, headers({ "X-Huge": "h".repeat(MB) }), "{}"),
        manyHeaders: await ask(VERSION, headers(many), "{}"),
        hugeCallback: await ask(VERSION, headers({ "Halyx-Callback": "9".repeat(MB) }), "{}"),
        zeroPaddedCallback: await ask(VERSION, headers({ "Halyx-Callback": "0".repeat(MB) + "7" }), "{}"),
        latin1Callback: await ask(VERSION, headers({ "Halyx-Callback": "\u00e9" }), "{}"),
        latin1Error: await ask(VERSION, headers({ "Halyx-Error": "1\u00ff" }), "{}"),
        hugeError: await ask(VERSION, headers({ "Halyx-Error": "+" + "1".repeat(MB) }), "{}"),
        noError: await ask(VERSION, (({ "Halyx-Error": _, ...rest }) => rest)(headers()), "{}"),
        hugeContentType: await ask(VERSION, headers({ "Content-Type": "application/json" + "; a=b".repeat(150000) }), "{}"),
        brokenContentType: await ask(VERSION, headers({ "Content-Type": "application/json; charset" }), "{}"),
        latin1ContentType: await ask(VERSION, headers({ "Content-Type": "application/j\u00e9son" }), "{}"),
        textContentType: await ask(VERSION, headers({ "Content-Type": "text/html" }), "{}"),
        put: await ask(VERSION, headers(), "{}", "PUT"),
        delete: await ask(VERSION, headers(), undefined, "DELETE"),
      };
    },

    // Command names that are not valid UTF-8 once decoded, and other odd paths.
    async schemeCommands() {
      return {
        invalidBytes: await ask("%FF%FE%FD", headers(), "{}"),
        invalidModule: await ask("plugin%3A%FF%C0%AF%7Cversion", headers(), "{}"),
        surrogateCommand: await ask("plugin%3Aapp%7C%ED%A0%80", headers(), "{}"),
        overlongNul: await ask("%C0%80", headers(), "{}"),
        nul: await ask("%00", headers(), "{}"),
        brokenEscape: await ask(`${VERSION}%`, headers(), "{}"),
        empty: await ask("", headers(), "{}"),
        hugeName: await ask(encoded(`plugin:app|${"v".repeat(MB)}`), headers(), "{}"),
        extraPieces: await ask(encoded("plugin:app|version|more"), headers(), "{}"),
      };
    },

    // Bodies: nesting far past any limit, bytes that are no JSON, 100 MB in several forms.
    async schemeBodies() {
      const raw = headers({ "Content-Type": "application/octet-stream" });
      const hundred = new Uint8Array(100 * MB);
      return {
        deepArrays: await ask(VERSION, headers(), "[".repeat(100000)),
        deepClosed: await ask(VERSION, headers(), nested(100000)),
        deepObjects: await ask(VERSION, headers(), '{"a":'.repeat(100000)),
        deepAllowed: await ask(VERSION, headers(), nested(100)),
        invalidUtf8: await ask(VERSION, headers(), new Uint8Array([0x7b, 0x22, 0x61, 0x22, 0x3a, 0x22, 0xff, 0x22, 0x7d])),
        nulByte: await ask(VERSION, headers(), new Uint8Array([0x7b, 0x00, 0x7d])),
        deepArgument: await ask(encoded("plugin:path|join"), headers(), `{"paths":${nested(100)}}`),
        raw100MB: await ask(VERSION, raw, hundred),
        raw100MBToArguments: await ask(encoded("plugin:path|normalize"), raw, hundred),
        json100MB: await ask(VERSION, headers(), `{"pad":"${"x".repeat(100 * MB)}"}`),
        blank100MB: await ask(VERSION, headers(), `${" ".repeat(100 * MB)}{`),
        open100MB: await ask(VERSION, headers(), "[".repeat(100 * MB)),
        answer50MB: await ask(encoded("plugin:path|normalize"), headers(),
                              JSON.stringify({ path: "a/".repeat(25 * MB) })),
      };
    },

    // Requests whose invoke key is wrong in every way: none may be answered.
    async schemeWrongKeys() {
      const count = 3000;
      const wrongKey = (i) => {
        switch (i % 6) {
          case 0: return `${invokeKey}x`;
          case 1: return invokeKey.slice(1);
          case 2: return "";
          case 3: return `k${i}`.padEnd(20, "z");
          case 4: return "K".repeat(64 * 1024);
          default: return invokeKey.toLowerCase() === invokeKey ? invokeKey.toUpperCase() : invokeKey.toLowerCase();
        }
      };
      let answered = 0;
      let failed = 0;
      for (let i = 0; i < count; ++i) {
        fetch(schemeUrl(VERSION), { method: "POST", headers: headers({ "Halyx-Invoke-Key": wrongKey(i) }), body: "{}" })
          .then(() => { answered += 1; }, () => { failed += 1; });
      }
      // The program keeps the latest 64 unanswered and lets the engine fail the older ones.
      await waitFor(() => answered + failed >= count - 64,
                    () => `${count - 64} settled requests; ${answered} answered, ${failed} failed`,
                    120000);
      // Not a wait for anything: an answer to one of the 64 kept would come now.
      await sleep(500);
      return { count, answered, failed, pending: count - answered - failed };
    },

    // Wrong-key requests that each carry 16 MB: kept unanswered, they must not keep their bodies.
    async schemeWrongKeysWithBodies() {
      const count = 64;
      const body = new Uint8Array(16 * MB);
      let answered = 0;
      let failed = 0;
      for (let i = 0; i < count; ++i) {
        fetch(schemeUrl(VERSION), {
          method: "POST", body,
          headers: headers({ "Content-Type": "application/octet-stream", "Halyx-Invoke-Key": `wrong ${i}` }),
        }).then(() => { answered += 1; }, () => { failed += 1; });
        await sleep(20);  // a page's pace, not a wait: the bodies arrive one after another
      }
      // The kept bodies are bounded to 4 MB, so each new request pushes the one before it out.
      await waitFor(() => answered + failed >= count - 1,
                    () => `${count - 1} settled requests; ${answered} answered, ${failed} failed`,
                    120000);
      // Not a wait for anything: an answer to the one kept would come now.
      await sleep(500);
      return { count, answered, failed };
    },

    // Malformed texts and wrong shapes on the message channel: each gives one console error with
    // the reader's message, and no callback runs.
    async channelMalformed() {
      const counted = [];
      const shaped = (extra, payload = {}) => {
        const call = envelope("plugin:app|version", payload, extra);
        counted.push(call);
        return JSON.stringify(call.message);
      };
      const texts = [
        "", "{", "nul", "[1,2", '{"cmd":}', "\u00ffgarbage", "[]", "42", '"text"', "{}",
        shaped({ cmd: 5 }),
        shaped({ callback: -1 }),
        shaped({ callback: 4294967296 }),
        shaped({ error: 1.5 }),
        shaped({ callback: "1" }),
        shaped({ options: 5 }),
        shaped({ options: { headers: { name: 1 } } }),
        shaped({ options: { customProtocolIpcBlocked: "yes" } }),
        shaped({ __HALYX_INVOKE_KEY__: 7 }),
        JSON.stringify({ cmd: "plugin:app|version", callback: 1, error: 2, payload: {} }),
      ];
      const errors = await collectConsoleErrors(async () => {
        for (let round = 0; round < 50; ++round) texts.forEach((text) => post(text));
      }, texts.length * 50);
      const callbackRuns = counted.reduce((n, call) => n + call.runs.length, 0);
      counted.forEach((call) => call.ids.forEach((id) => internals.unregisterCallback(id)));
      // Fifty rounds: every round must give the same texts in the same order.
      const first = errors.slice(0, texts.length);
      let sameEveryRound = errors.length === texts.length * 50;
      for (let at = 0; sameEveryRound && at < errors.length; ++at) {
        sameEveryRound = errors[at] === first[at % texts.length];
      }
      return { errors: first, total: errors.length, sameEveryRound, callbackRuns };
    },

    // Oversized messages: a 100 MB text that is no JSON, a 100 MB JSON string, and well-formed
    // envelopes carrying tens of megabytes, which are answered.
    async channelHuge() {
      const errors = await collectConsoleErrors(async () => {
        post("x".repeat(100 * MB));
        post(JSON.stringify("y".repeat(100 * MB)));
        post(`{"cmd":"${"c".repeat(50 * MB)}"`);
      }, 3);
      return {
        errors,
        hugePayload: shorten(await overChannel("plugin:app|version", { pad: "p".repeat(50 * MB) })),
        hugeCommand: shorten(await overChannel(`plugin:app|${"v".repeat(10 * MB)}`, {})),
        hugeAnswer: shorten(await overChannel("plugin:path|normalize", { path: "a/".repeat(20 * MB) })),
        manyMembers: shorten(await overChannel("plugin:app|version",
          Object.fromEntries(Array.from({ length: 200000 }, (_, i) => [`k${i}`, i])))),
      };
    },

    // Deep nesting on the message channel, as text and as page values the engine turns into
    // JSON on the native side.
    async channelDeep() {
      let deepObject = {};
      for (let at = deepObject, i = 0; i < 100000; ++i) at = at.a = {};
      let deepArray = [];
      for (let at = deepArray, i = 0; i < 1000; ++i) at.push((at = []));
      const texts = await collectConsoleErrors(async () => {
        post("[".repeat(100000));
        post(nested(100000));
        post('{"a":'.repeat(50000));
        post(deepArray);
      }, 4);
      // How far the engine gets with an object 100000 levels deep is its own affair (it may drop
      // the message); the application must only survive it. Messages are read in the order they
      // were posted, so once an ordinary call posted after it is answered, its report has come.
      const engine = await collectConsoleErrors(async () => {
        post(deepObject);
        await overChannel("plugin:app|version", {});
      }, 0);
      const refused = envelope("plugin:app|version", JSON.parse(nested(200)));
      const deepRefused = await collectConsoleErrors(
        async () => post(JSON.stringify(refused.message)), 1);
      refused.ids.forEach((id) => internals.unregisterCallback(id));
      return {
        texts,
        engineDeepObject: engine.length <= 1,
        deepAllowed: await overChannel("plugin:app|version", { deep: JSON.parse(nested(100)) }),
        deepRefused,
        deepRefusedRuns: refused.runs.length,
      };
    },

    // Well-formed envelopes with the right key that do not come through this document's
    // channel script: posted with the handler's own postMessage (bare, or with a made-up or
    // missing ticket, in front of the text or beside it), or from a frame below this one. None
    // is served or answered.
    async channelUnticketed() {
      const handler = window.webkit.messageHandlers.ipc;
      const own = Object.getPrototypeOf(handler).postMessage;
      const frame = document.createElement("iframe");
      document.body.appendChild(frame);
      const frameHandler = frame.contentWindow.webkit.messageHandlers.ipc;
      const ways = [
        (text) => own.call(handler, text),
        (text) => own.call(handler, "0".repeat(32) + text),
        (text) => own.call(handler, { ticket: "0".repeat(32), message: text }),
        (text) => own.call(handler, { ticket: null, message: text }),
        (text) => own.call(handler, { message: text }),
        (text) => frameHandler.postMessage(text),
      ];
      const calls = [];
      for (let i = 0; i < 100; ++i) {
        for (const way of ways) {
          const call = envelope("plugin:app|version", {});
          calls.push(call);
          way(JSON.stringify(call.message));
        }
      }
      // Messages are read in the order they were posted: once an ordinary call posted after them
      // is answered, any answer to them has come.
      const marker = await overChannel("plugin:app|version", {});
      if (marker.length !== 1) throw new Error(`the call after them got ${JSON.stringify(marker)}`);
      frame.remove();
      const answered = calls.reduce((n, call) => n + call.runs.length, 0);
      calls.forEach((call) => call.ids.forEach((id) => internals.unregisterCallback(id)));
      return { count: calls.length, answered };
    },

    // Envelopes with wrong keys: none is answered.
    // Whole messages but for their payload: with the right key each is refused through its
    // error callback with the reader's message, once; with a wrong key nothing comes back.
    async channelWithoutPayload() {
      const rounds = 50;
      const rightKey = [];
      const wrongKey = [];
      for (let i = 0; i < rounds; ++i) {
        for (const [calls, extra] of [[rightKey, {}], [wrongKey, { __HALYX_INVOKE_KEY__: `${invokeKey}!` }]]) {
          const call = envelope("plugin:app|version", undefined, extra);
          delete call.message.payload;
          calls.push(call);
          post(JSON.stringify(call.message));
        }
      }
      // Messages are read in the order they were posted: once an ordinary call posted after them
      // is answered, every answer to them has come.
      const marker = await overChannel("plugin:app|version", {});
      if (marker.length !== 1) throw new Error(`the call after the messages got ${JSON.stringify(marker)}`);
      const answers = new Set(rightKey.map((call) => JSON.stringify(call.runs)));
      const wrongKeyAnswered = wrongKey.reduce((n, call) => n + call.runs.length, 0);
      [...rightKey, ...wrongKey].forEach((call) => call.ids.forEach((id) => internals.unregisterCallback(id)));
      return { rounds, answers: [...answers].map((runs) => JSON.parse(runs)), wrongKeyAnswered };
    },

    async channelWrongKeys() {
      const count = 2000;
      const calls = [];
      for (let i = 0; i < count; ++i) {
        const key = i % 3 === 0 ? `${invokeKey}!` : i % 3 === 1 ? "" : "Q".repeat(20);
        const call = envelope("plugin:app|version", {}, { __HALYX_INVOKE_KEY__: key });
        calls.push(call);
        post(JSON.stringify(call.message));
      }
      // Messages are read in the order they were posted: once an ordinary call posted after them
      // is answered, any answer to them has come.
      const marker = await overChannel("plugin:app|version", {});
      if (marker.length !== 1) throw new Error(`the call after the wrong keys got ${JSON.stringify(marker)}`);
      const answered = calls.reduce((n, call) => n + call.runs.length, 0);
      calls.forEach((call) => call.ids.forEach((id) => internals.unregisterCallback(id)));
      return { count, answered };
    },
  };

  window.hostile = {
    learnKey,
    names: Object.keys(barrages),
    strays: () => strays.length,
    run: async (name) => {
      await learnKey();
      return barrages[name]();
    },
    // Ordinary calls on both carriers after an attack.
    async wellFormed() {
      await learnKey();
      const call = async (cmd, args) => {
        try {
          return ["ok", await internals.invoke(cmd, args)];
        } catch (error) {
          return ["error", error];
        }
      };
      return {
        scheme: [
          await call("plugin:app|version"),
          await call("plugin:path|join", { paths: ["a", "", "b"] }),
          await call("plugin:window|set_title", { title: "x" }),
        ],
        channel: [
          ...(await overChannel("plugin:app|version", {})),
          ...(await overChannel("plugin:path|join", { paths: ["a", "", "b"] })),
          ...(await overChannel("plugin:window|set_title", { title: "x" })),
        ],
      };
    },
  };
})();
