// The bridge's per-call scripts that are not events (src/bridge/scripts/channel_fetch.js and
// module_wrapper.js) as the native side fills them, run in a fake page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createPage, settle } from './harness.mjs';
import { callScript, quoted, readScript, scriptBody, fillScriptSlots } from './script_slots.mjs';

const FETCH_COMMAND = 'plugin:__HALYX_CHANNEL__|fetch';

function channelFetch({ dataId, callbackId, index }) {
  return callScript('bridge/scripts/channel_fetch.js', {
    INTERNALS: '__HALYX_INTERNALS__',
    FETCH_COMMAND: quoted(FETCH_COMMAND),
    CHANNEL_ID_HEADER: quoted('Halyx-Channel-Id'),
    DATA_ID: quoted(String(dataId)),
    CALLBACK_ID: String(callbackId),
    INDEX: String(index),
  });
}

const answer = (outcome, body) => async () =>
  new Response(body, {
    headers: { 'Halyx-Response': outcome, 'Content-Type': 'application/json' },
  });

test('a large channel message is fetched by its id and handed over with its index', async () => {
  const page = createPage({ fetch: answer('ok', '{"big":"message \\u0027 INDEX"}') }).bootstrap();
  const got = [];
  const callbackId = page.internals.transformCallback((value) => got.push(value));
  page.eval(channelFetch({ dataId: 4294967295, callbackId, index: 3 }));
  for (let i = 0; i < 5; i += 1) await settle();
  assert.equal(page.requests.length, 1);
  const request = page.requests[0];
  assert.equal(decodeURIComponent(request.url.replace('ipc://localhost/', '')), FETCH_COMMAND);
  assert.equal(new Headers(request.init.headers).get('Halyx-Channel-Id'), '4294967295');
  assert.deepEqual(JSON.parse(JSON.stringify(got)), [
    { message: { big: "message ' INDEX" }, index: 3 },
  ]);
});

test('a refused fetch goes to console.error and the callback is not run', async () => {
  const page = createPage({ fetch: answer('error', '"no data under that id"') }).bootstrap();
  const got = [];
  const callbackId = page.internals.transformCallback((value) => got.push(value));
  page.eval(channelFetch({ dataId: 1, callbackId, index: 0 }));
  for (let i = 0; i < 5; i += 1) await settle();
  assert.deepEqual(got, []);
  assert.deepEqual(page.errors, [['no data under that id']]);
});

test('a module script runs in its own function: its names stay its own', () => {
  const wrapper = scriptBody(readScript('bridge/scripts/module_wrapper.js')) + '\n';
  const page = createPage();
  page.eval('globalThis.kept = "page";');
  // A body holding the slot's name, and one whose last line is a comment.
  page.eval(fillScriptSlots(wrapper, { MODULE: 'const kept = "MODULE"; window.seen = kept;\n' }));
  page.eval(fillScriptSlots(wrapper, { MODULE: 'window.after = 1; // ends in a comment\n' }));
  assert.equal(page.eval('kept'), 'page');
  assert.equal(page.window.seen, 'MODULE');
  assert.equal(page.window.after, 1);
});

// The answer call as the answer encoder writes it: the texts around ID and VALUE, then the id
// and the value in place.
function callbackAnswer(id, valueText) {
  return callScript('bridge/scripts/callback_answer.js', {
    INTERNALS: '__HALYX_INTERNALS__',
    ID: String(id),
    VALUE: valueText,
  });
}

test('an answer runs the callback it names with the value as written, once', () => {
  // [value text as the encoder writes it, value the callback receives]
  const cases = [
    ['null', null],
    ['{"a":[1,2],"s":"ID VALUE INTERNALS \'"}', { a: [1, 2], s: "ID VALUE INTERNALS '" }],
    [`JSON.parse('{"q":"\\'","b":"\\\\\\\\"}')`, { q: "'", b: '\\' }],
    ['[0,255,7]', [0, 255, 7]],
    ['"\u2028</script>"', '\u2028</script>'],
  ];
  for (const [valueText, expected] of cases) {
    const page = createPage().bootstrap();
    const got = [];
    const id = page.internals.transformCallback((value) => got.push(value), true);
    const other = page.internals.transformCallback(() => got.push('other'));
    page.eval(callbackAnswer(id, valueText));
    assert.deepEqual(JSON.parse(JSON.stringify(got)), [expected], valueText);
    page.eval(callbackAnswer(id, valueText));
    assert.equal(got.length, 1, 'a once callback is gone after its answer');
    assert.ok(page.internals.callbacks.has(other));
  }
});

test('an answer for a callback the page no longer holds does nothing', () => {
  const page = createPage().bootstrap();
  page.eval(callbackAnswer(4294967295, '1'));
  assert.equal(page.errors.length, 0);
});

test('a console message is logged as the text it was given', () => {
  for (const text of ['syntax error', 'a "quote"\n', "'); alert(1); ('", 'MESSAGE']) {
    const page = createPage();
    page.eval(callScript('bridge/scripts/console_error.js', { MESSAGE: JSON.stringify(text) }));
    assert.deepEqual(page.errors, [[text]]);
  }
});
