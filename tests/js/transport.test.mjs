import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createPage, defaultValues, settle, IPC_FALLBACK_WARNING } from './harness.mjs';

const KEY = defaultValues.invoke_key;

function message(page, overrides = {}) {
  return { cmd: 'plugin:app|version', callback: 11, error: 22, payload: {}, ...overrides };
}

test('a call goes out as a POST on the ipc scheme with its headers', () => {
  const own = {
    'content-type': 'application/json',
    'halyx-callback': '11',
    'halyx-error': '22',
    'halyx-invoke-key': KEY,
  };
  // [options, headers on the request]; the bridge's own headers win over the page's.
  const cases = [
    [undefined, own],
    [{}, own],
    [{ headers: { 'content-type': 'text/x-page', 'X-Extra': 'yes' } }, { ...own, 'x-extra': 'yes' }],
    [{ headers: [['Halyx-Error', '99'], ['X-Pair', 'p']] }, { ...own, 'x-pair': 'p' }],
  ];
  for (const [options, expected] of cases) {
    const page = createPage().bootstrap();
    page.internals.postMessage(message(page, { options }));
    const [{ url, init }] = page.requests;
    assert.equal(url, 'ipc://localhost/plugin%3Aapp%7Cversion');
    assert.equal(init.method, 'POST');
    assert.deepEqual(Object.fromEntries(new Headers(init.headers)), expected, JSON.stringify(options));
    assert.equal(init.body, '{}');
  }
});

// [payload expression, content type, body as the test reads it]
const encodings = [
  ['({ a: 1, s: "x" })', 'application/json', '{"a":1,"s":"x"}'],
  ['null', 'application/json', 'null'],
  ['new Map([["k", 1], [2, new Map([["n", true]])]])', 'application/json', '{"2":{"n":true},"k":1}'],
  ['({ bytes: new Uint8Array([1, 255]) })', 'application/json', '{"bytes":[1,255]}'],
  ['({ buffer: new Uint8Array([7, 8]).buffer })', 'application/json', '{"buffer":[7,8]}'],
  [
    '({ rid: { __HALYX_TO_IPC_KEY__() { return 42; } }, list: [{ __HALYX_TO_IPC_KEY__: () => "r" }] })',
    'application/json',
    '{"rid":42,"list":["r"]}',
  ],
  ['({ typed: new Uint16Array([1]) })', 'application/json', '{"typed":{"0":1}}'],
  ['new Uint8Array([1, 2, 3])', 'application/octet-stream', [1, 2, 3]],
  ['new Uint8Array([4, 5]).buffer', 'application/octet-stream', [4, 5]],
  ['new DataView(new Uint8Array([6]).buffer)', 'application/octet-stream', [6]],
  ['[9, 10, 11]', 'application/octet-stream', [9, 10, 11]],
];

// The bytes that fetch would put on the wire for a request body.
async function bytesOf(body) {
  return [...new Uint8Array(await new Response(body).arrayBuffer())];
}

test('payload encoding on the scheme', async () => {
  for (const [expression, contentType, expected] of encodings) {
    const page = createPage().bootstrap();
    const payload = page.eval(expression);
    page.internals.postMessage(message(page, { payload }));
    const { init } = page.requests[0];
    assert.equal(new Headers(init.headers).get('Content-Type'), contentType, expression);
    if (typeof expected === 'string') {
      // Map entries keep their insertion order; compare as parsed values.
      assert.deepEqual(JSON.parse(init.body), JSON.parse(expected), expression);
    } else {
      assert.deepEqual(await bytesOf(init.body), expected, expression);
      if (!Array.isArray(payload)) {
        assert.equal(init.body, payload, `${expression} is sent as it is`);
      }
    }
  }
});

// The replacer walk that the JSON body must equal, defined in the page's realm.
const REFERENCE_REPLACER = `(key, value) => {
  if (value instanceof Map) return Object.fromEntries(value.entries());
  if (value instanceof Uint8Array) return Array.from(value);
  if (value instanceof ArrayBuffer) return Array.from(new Uint8Array(value));
  if (typeof value === 'object' && value !== null && '__HALYX_TO_IPC_KEY__' in value) {
    return value.__HALYX_TO_IPC_KEY__();
  }
  return value;
}`;

// Payloads around the bulk writing of long arrays and byte buffers (64 elements or more).
const bulkPayloads = [
  '({ rgba: Array.from({ length: 4096 }, (_, i) => (i * 7) & 255), width: 32, height: 32 })',
  '({ rgba: Array.from({ length: 63 }, (_, i) => i), exactly64: Array(64).fill(1) })',
  '({ mixed: Array.from({ length: 100 }, (_, i) => [i, "s\\"" + i, true, null, undefined, -0, NaN, 1e21, 0.5][i % 9]) })',
  '({ holes: [1, , 3, ...Array(70)] })',
  '({ objects: Array.from({ length: 80 }, (_, i) => (i === 79 ? { a: i } : i)) })',
  '({ nested: Array.from({ length: 80 }, (_, i) => (i === 40 ? [i] : i)) })',
  '({ withMap: Array.from({ length: 80 }, (_, i) => (i === 3 ? new Map([["m", i]]) : i)) })',
  '({ functions: Array.from({ length: 80 }, (_, i) => (i === 5 ? () => 1 : i)) })',
  '({ symbols: Array.from({ length: 80 }, (_, i) => (i === 5 ? Symbol("s") : i)) })',
  '({ dates: Array.from({ length: 80 }, (_, i) => (i === 5 ? new Date(0) : i)) })',
  '({ own: Object.assign(Array(80).fill(2), { toJSON() { return "own"; } }) })',
  '({ bytes: new Uint8Array(300).map((_, i) => i), small: new Uint8Array([1, 2]) })',
  '({ buffer: new Uint8Array(100).fill(255).buffer, view: new Uint8Array(new Uint8Array(200).fill(9).buffer, 10, 80) })',
  '({ sub: new (class extends Uint8Array {})(70), clamped: new Uint8ClampedArray(70), words: new Uint16Array(70) })',
  '({ own: new (class extends Uint8Array { *[Symbol.iterator]() { yield 42; } })(70) })',
  '({ rid: { __HALYX_TO_IPC_KEY__: () => Object.assign(Array(70).fill(1), { toJSON: () => "x" }) } })',
  '({ rid: { __HALYX_TO_IPC_KEY__: () => Array(90).fill(7) }, map: new Map([["k", Array(70).fill("v")]]) })',
  '({ deep: { deeper: [[Array(65).fill(0), new Uint8Array(65)], Array(65).fill(false)] } })',
  '({ twice: (() => { const a = Array(70).fill(3); return [a, a, { a }]; })() })',
  '({ looksLikeMarker: "__quarnel_bulk_0", list: Array(70).fill("__quarnel_bulk_1") })',
  'Object.assign(Object.create({ inherited: Array(70).fill(1) }), { own: Array(70).fill(2) })',
  '({ toJSONBig: { toJSON: () => Array(70).fill(4) } })',
  'new Map([["rgba", new Uint8Array(128)]])',
  '"just a string"',
  'undefined',
];

test('long arrays and byte buffers give the same JSON body as the replacer walk', () => {
  for (const expression of bulkPayloads) {
    const page = createPage().bootstrap();
    const payload = page.eval(expression);
    const expected = page.eval(`JSON.stringify(${expression}, ${REFERENCE_REPLACER})`);
    page.internals.postMessage(message(page, { payload }));
    assert.equal(page.requests[0].init.body, expected, expression);
  }
});

test('a payload that JSON cannot write fails as the replacer walk fails', () => {
  const failing = [
    '(() => { const a = Array(70).fill(1); a.push(a); return { a }; })()',
    '({ big: Array.from({ length: 70 }, (_, i) => (i === 69 ? 1n : i)) })',
  ];
  for (const expression of failing) {
    const page = createPage().bootstrap();
    const payload = page.eval(expression);
    const expected = page.eval(
      `(() => { try { JSON.stringify(${expression}, ${REFERENCE_REPLACER}); } catch (e) { return e.constructor.name; } })()`,
    );
    assert.throws(() => page.internals.postMessage(message(page, { payload })), (error) => {
      assert.equal(error.constructor.name, expected, expression);
      return true;
    });
  }
});

// [Halyx-Response, content-type, body, which id, value the callback receives]
const answers = [
  ['ok', 'application/json', '{"width":800}', 'callback', { width: 800 }],
  ['error', 'application/json', '"Command x not allowed by ACL"', 'error', 'Command x not allowed by ACL'],
  [null, 'text/plain', 'failed to acquire webview reference', 'error', 'failed to acquire webview reference'],
  ['ok', 'application/octet-stream', new Uint8Array([1, 2]), 'callback', [1, 2]],
  ['ok', null, new Uint8Array([3]), 'callback', [3]],
  // An array of byte numbers sent as its bytes arrives as the plain array.
  ['ok', 'application/x-byte-array', new Uint8Array([0, 7, 255]), 'callback', [0, 7, 255]],
  ['ok', 'application/x-byte-array', new Uint8Array([]), 'callback', []],
  ['ok', 'application/json,text/plain', '[1]', 'callback', [1]],
  ['OK', 'text/plain', 'case matters', 'error', 'case matters'],
];

test('the answer picks the id by Halyx-Response and is read by its content type', async () => {
  for (const [outcome, contentType, body, which, expected] of answers) {
    const headers = new Headers();
    if (outcome !== null) headers.set('Halyx-Response', outcome);
    if (contentType !== null) headers.set('Content-Type', contentType);
    const page = createPage({ fetch: async () => new Response(body, { headers }) }).bootstrap();
    const calls = [];
    const ids = {};
    for (const name of ['callback', 'error']) {
      ids[name] = page.internals.transformCallback((value) => calls.push({ name, value }));
    }
    page.internals.postMessage(message(page, ids));
    await settle();
    assert.equal(calls.length, 1, `${outcome} ${contentType}`);
    assert.equal(calls[0].name, which, `${outcome} ${contentType}`);
    const value = calls[0].value;
    if (value instanceof ArrayBuffer) {
      assert.deepEqual([...new Uint8Array(value)], expected);
    } else if (Array.isArray(value)) {
      // Built in the page's realm, whose Array is not this one.
      assert.deepEqual([...value], expected);
    } else {
      assert.deepEqual(value, expected);
    }
    assert.equal(page.posted.length, 0);
  }
});

function parsedPosts(page) {
  return page.posted.map((text) => {
    assert.equal(typeof text, 'string');
    return JSON.parse(text);
  });
}

test('a failing scheme switches the document to the message channel for good', async () => {
  const failure = new TypeError('Load failed');
  const page = createPage({ fetch: async () => Promise.reject(failure) }).bootstrap();
  const payload = page.eval('({ m: new Map([["a", new Uint8Array([5])]]) })');
  page.internals.postMessage(message(page, { payload, options: { headers: { A: 'b' } } }));
  await settle();
  assert.deepEqual(page.warnings, [[IPC_FALLBACK_WARNING, failure]]);
  const posts = parsedPosts(page);
  assert.deepEqual(posts, [
    {
      cmd: 'plugin:app|version',
      callback: 11,
      error: 22,
      options: { headers: { A: 'b' }, customProtocolIpcBlocked: true },
      payload: { m: { a: [5] } },
      __HALYX_INVOKE_KEY__: KEY,
    },
  ]);
  assert.deepEqual(Object.keys(posts[0]), [
    'cmd',
    'callback',
    'error',
    'options',
    'payload',
    '__HALYX_INVOKE_KEY__',
  ]);
  // Later calls, the channel-fetch command included, skip the scheme.
  page.internals.postMessage(message(page, { cmd: 'plugin:__HALYX_CHANNEL__|fetch', payload: null }));
  assert.equal(page.requests.length, 1);
  assert.equal(parsedPosts(page)[1].cmd, 'plugin:__HALYX_CHANNEL__|fetch');
  assert.equal(parsedPosts(page)[1].options.customProtocolIpcBlocked, true);
  assert.equal(page.warnings.length, 1);
});

test('an answer that cannot be read sends the call again over the message channel', async () => {
  const headers = { 'Halyx-Response': 'ok', 'Content-Type': 'application/json' };
  const page = createPage({ fetch: async () => new Response('{not json', { headers }) }).bootstrap();
  const ran = [];
  const callback = page.internals.transformCallback((v) => ran.push(v));
  page.internals.postMessage(message(page, { callback }));
  await settle();
  assert.deepEqual(ran, []);
  assert.equal(page.warnings[0][0], IPC_FALLBACK_WARNING);
  assert.equal(parsedPosts(page)[0].callback, callback);
});

test('a page callback that throws does not send the call again', async () => {
  const headers = { 'Halyx-Response': 'ok', 'Content-Type': 'application/json' };
  const page = createPage({ fetch: async () => new Response('1', { headers }) }).bootstrap();
  // The error surfaces as an unhandled rejection; catch it here instead of in the runner.
  const thrown = [];
  const runnerListeners = process.listeners('unhandledRejection');
  process.removeAllListeners('unhandledRejection');
  process.on('unhandledRejection', (reason) => thrown.push(reason));
  try {
    const callback = page.internals.transformCallback(() => {
      throw new Error('page bug');
    });
    page.internals.postMessage(message(page, { callback }));
    await settle();
    await settle();
  } finally {
    process.removeAllListeners('unhandledRejection');
    runnerListeners.forEach((listener) => process.on('unhandledRejection', listener));
  }
  assert.equal(thrown.length, 1);
  assert.match(thrown[0].message, /page bug/);
  assert.equal(page.posted.length, 0);
  assert.equal(page.warnings.length, 0);
});

test('off macOS only the channel-fetch command uses the scheme', () => {
  const page = createPage().bootstrap({ values: { ...defaultValues, os_name: 'linux' } });
  page.internals.postMessage(message(page));
  page.internals.postMessage(message(page, { cmd: 'plugin:__HALYX_CHANNEL__|fetch', payload: null }));
  assert.deepEqual(
    page.requests.map((r) => r.url),
    ['ipc://localhost/plugin%3A__HALYX_CHANNEL__%7Cfetch'],
  );
  assert.deepEqual(parsedPosts(page)[0].options, { customProtocolIpcBlocked: false });
});

test('invoke round trip over the scheme', async () => {
  const page = createPage({
    fetch: async ({ init }) =>
      new Response(JSON.stringify({ echoed: JSON.parse(init.body) }), {
        headers: { 'Halyx-Response': 'ok', 'Content-Type': 'application/json' },
      }),
  }).bootstrap();
  assert.deepEqual(await page.internals.invoke('plugin:x|y', { a: [1] }), { echoed: { a: [1] } });
  assert.equal(page.internals.callbacks.size, 0);
});
