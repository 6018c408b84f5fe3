// Captures what the page scripts put on the wire for the calls the real-window tests make, so
// that the fuzzers' seeds are real traffic. The bootstrap scripts run under Node in the fake page
// of tests/js/harness.mjs, exactly as the window runs them; each call is sent once over the
// scheme (the request as fetch gets it; the engine adds the Origin header on its way out) and once over the message channel (the text posted when
// the scheme fails). Writes tests/fuzz/traffic.json, which make_corpus.py turns into seeds:
//
//   node tests/fuzz/capture_traffic.mjs && python3 tests/fuzz/make_corpus.py
import { writeFileSync } from 'node:fs';
import { createPage, defaultValues, settle } from '../js/harness.mjs';

// The fuzzers' invoke key (support/fuzz_app.h), so that captured calls get past the key check.
const values = { ...defaultValues, invoke_key: '0123456789abcdefghij' };

// [command, arguments as page code would write them], from tests/e2e/pages and tests/e2e/*.cpp.
const calls = [
  ['plugin:app|version', '{}'],
  ['plugin:window|inner_size', '{}'],
  ['plugin:window|is_maximized', '{}'],
  ['plugin:window|set_title', '{ value: "no" }'],
  ['plugin:path|join', '{ paths: ["a", "b"] }'],
  ['plugin:event|listen', '{ event: "load-echo", target: { kind: "Any" }, handler: 7 }'],
  ['plugin:event|listen', '{ event: "halyx://resize", target: { kind: "Window", label: "main" }, handler: 8 }'],
  ['plugin:event|emit', '{ event: "load-echo", payload: { n: [1, 2.5, null], s: "\\u00e9" } }'],
  ['plugin:event|emit_to', '{ target: { kind: "WebviewWindow", label: "main" }, event: "ping", payload: "x" }'],
  ['plugin:event|unlisten', '{ event: "load-echo", eventId: 0 }'],
  [
    'plugin:menu|new',
    '{ kind: "MenuItem", handler: "__CHANNEL__:3", options: { id: "small", text: "Small", accelerator: "CmdOrCtrl+Shift+K" } }',
  ],
  ['plugin:menu|new', '{ kind: "Check", handler: "__CHANNEL__:4", options: { id: "check", text: "Check", accelerator: "CmdOrCtrl+Shift+J" } }'],
  [
    'plugin:menu|new',
    '{ kind: "Submenu", handler: "__CHANNEL__:5", options: { text: "Page", items: [[1, "MenuItem"], [2, "Check"]] } }',
  ],
  ['plugin:menu|new', '{ kind: "Menu", handler: "__CHANNEL__:6", options: { items: [[3, "Submenu"]] } }'],
  ['plugin:menu|append', '{ rid: 3, kind: "Submenu", items: [[1, "MenuItem"], { item: "Separator" }, { text: "More", items: [] }] }'],
  ['plugin:menu|items', '{ rid: 4, kind: "Menu" }'],
  ['plugin:menu|set_as_app_menu', '{ rid: 4 }'],
  ['plugin:menu|popup', '{ rid: 4, kind: "Menu", at: { Logical: { x: 10, y: 20 } } }'],
  ['plugin:image|new', '{ rgba: new Uint8Array([255, 0, 0, 255, 0, 255, 0, 255]), width: 2, height: 1 }'],
  ['plugin:image|new', '{ rgba: [1, 2, 3, 4], width: 1, height: 1 }'],
  ['plugin:resources|close', '{ rid: 1 }'],
];

async function bytesOf(body) {
  return [...new Uint8Array(await new Response(body).arrayBuffer())];
}

async function overScheme(cmd, args) {
  const page = createPage().bootstrap({ values });
  page.eval(`window.__HALYX_INTERNALS__.invoke(${JSON.stringify(cmd)}, ${args})`);
  await settle();
  const [{ url, init }] = page.requests;
  const headers = Object.fromEntries(new Headers(init.headers));
  const body = Buffer.from(await bytesOf(init.body ?? '')).toString('utf8');
  return { uri: url, method: init.method, headers, body };
}

async function overChannel(cmd, args) {
  const page = createPage({ fetch: () => Promise.reject(new TypeError('blocked')) }).bootstrap({
    values,
  });
  page.eval(`window.__HALYX_INTERNALS__.invoke(${JSON.stringify(cmd)}, ${args})`);
  for (let i = 0; i < 5 && page.posted.length === 0; i += 1) {
    await settle();
  }
  return page.posted[0];
}

const traffic = { scheme: [], channel: [] };
for (const [cmd, args] of calls) {
  traffic.scheme.push(await overScheme(cmd, args));
  traffic.channel.push(await overChannel(cmd, args));
}
// One request or message a line.
const lines = (list) => list.map((entry) => `  ${JSON.stringify(entry)}`).join(',\n');
writeFileSync(
  new URL('traffic.json', import.meta.url),
  `{\n "scheme": [\n${lines(traffic.scheme)}\n ],\n "channel": [\n${lines(traffic.channel)}\n ]\n}\n`,
);
