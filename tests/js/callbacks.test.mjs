import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createPage, settle } from './harness.mjs';

const MISSING_CALLBACK = "[HALYX] Couldn't find callback id ";

test('transformCallback stores a wrapper under a random id', () => {
  const page = createPage().bootstrap();
  const [expectedId] = page.peekIds(1);
  const seen = [];
  const id = page.internals.transformCallback((data) => {
    seen.push(data);
    return data * 2;
  });
  assert.equal(id, expectedId);
  assert.ok(page.internals.callbacks.has(id));
  assert.equal(page.internals.runCallback(id, 21), 42);
  assert.equal(page.internals.runCallback(id, 1), 2);
  assert.deepEqual(seen, [21, 1]);
});

test('a once callback removes itself before running', () => {
  const page = createPage().bootstrap();
  const { internals } = page;
  let registeredWhileRunning;
  const id = internals.transformCallback(() => {
    registeredWhileRunning = internals.callbacks.has(id);
  }, true);
  internals.runCallback(id, null);
  assert.equal(registeredWhileRunning, false);
  assert.equal(internals.callbacks.has(id), false);
});

test('a callback registered without a function runs to nothing', () => {
  const page = createPage().bootstrap();
  const id = page.internals.transformCallback(undefined, true);
  assert.equal(page.internals.runCallback(id, 'x'), undefined);
  assert.equal(page.warnings.length, 0);
});

test('unregisterCallback removes an entry; absent ids are ignored', () => {
  const page = createPage().bootstrap();
  const { internals } = page;
  const id = internals.transformCallback(() => 'ran');
  internals.unregisterCallback(id);
  internals.unregisterCallback(123456);
  assert.equal(internals.callbacks.has(id), false);
});

test('running an unknown id only warns', () => {
  const page = createPage().bootstrap();
  assert.equal(page.internals.runCallback(4242, { data: 1 }), undefined);
  assert.equal(page.warnings.length, 1);
  assert.ok(page.warnings[0][0].startsWith(`${MISSING_CALLBACK}4242`));
});

test('a callback that throws lets the error through', () => {
  const page = createPage().bootstrap();
  const id = page.internals.transformCallback(() => {
    throw new Error('page bug');
  });
  assert.throws(() => page.internals.runCallback(id, null), /page bug/);
});

// Calls invoke with the fake random ids known in advance.
function invokeWithIds(page, ...args) {
  const [callback, error] = page.peekIds(2);
  const promise = page.internals.invoke(...args);
  return { promise, callback, error };
}

test('invoke resolves through the success id and drops the error id', async () => {
  const page = createPage().bootstrap();
  const { promise, callback, error } = invokeWithIds(page, 'plugin:app|version');
  assert.deepEqual([...page.internals.callbacks.keys()], [callback, error]);
  page.internals.runCallback(callback, '0.1.0');
  assert.equal(await promise, '0.1.0');
  assert.equal(page.internals.callbacks.size, 0);
  page.internals.runCallback(error, 'late');
  assert.ok(page.warnings[0][0].startsWith(`${MISSING_CALLBACK}${error}`));
});

test('invoke rejects through the error id and drops the success id', async () => {
  const page = createPage().bootstrap();
  const { promise, callback, error } = invokeWithIds(page, 'plugin:app|version');
  page.internals.runCallback(error, 'Command version not allowed by ACL');
  await assert.rejects(promise, (e) => e === 'Command version not allowed by ACL');
  assert.equal(page.internals.callbacks.size, 0);
  page.internals.runCallback(callback, 'late');
  assert.ok(page.warnings[0][0].startsWith(`${MISSING_CALLBACK}${callback}`));
});

test('invoke sends cmd, both ids, the payload (default {}) and the options', () => {
  const page = createPage().bootstrap();
  // After the scheme has failed, the message channel shows the message as invoke built it.
  page.eval('window.fetch = () => Promise.reject(new Error("blocked"))');
  const first = invokeWithIds(page, 'plugin:a|b');
  const second = invokeWithIds(page, 'plugin:c|d', { key: 1 }, { headers: { X: 'y' } });
  return settle().then(() => {
    const sent = page.posted.map((text) => JSON.parse(text));
    assert.deepEqual(
      sent.map(({ cmd, callback, error, payload, options }) => ({ cmd, callback, error, payload, options })),
      [
        { cmd: 'plugin:a|b', callback: first.callback, error: first.error, payload: {}, options: { customProtocolIpcBlocked: true } },
        {
          cmd: 'plugin:c|d',
          callback: second.callback,
          error: second.error,
          payload: { key: 1 },
          options: { headers: { X: 'y' }, customProtocolIpcBlocked: true },
        },
      ],
    );
  });
});

test('calls made before ipc exists wait and go out in order once it appears', () => {
  const page = createPage();
  // A bridge object that is swapped for one without ipc, as if invoke ran before the core
  // bridge finished.
  let current;
  Object.defineProperty(page.window, '__HALYX_INTERNALS__', { get: () => current, configurable: true });
  current = page.eval('({ plugins: {} })');
  page.bootstrap();
  const { invoke } = current;
  const sent = [];
  current = page.eval('({})');
  invoke('first');
  invoke('second');
  assert.equal(page.timers.length, 1, 'one poll for all deferred calls');
  assert.equal(page.timers[0].ms, 50);
  page.timers[0].fn();
  assert.deepEqual(sent, []);
  current.ipc = (message) => sent.push(message.cmd);
  page.timers[0].fn();
  assert.deepEqual(sent, ['first', 'second']);
  assert.equal(page.timers[0].active, false);
  invoke('third');
  assert.deepEqual(sent, ['first', 'second', 'third']);
  assert.equal(page.timers.length, 1);
});

test('convertFileSrc', () => {
  const page = createPage().bootstrap();
  const cases = [
    [['/a b/c.png'], 'asset://localhost/%2Fa%20b%2Fc.png'],
    [['/a b/c.png', 'ipc'], 'ipc://localhost/%2Fa%20b%2Fc.png'],
    [['plugin:window|inner_size', 'ipc'], 'ipc://localhost/plugin%3Awindow%7Cinner_size'],
    [['ü?#&'], 'asset://localhost/%C3%BC%3F%23%26'],
  ];
  for (const [args, expected] of cases) {
    assert.equal(page.internals.convertFileSrc(...args), expected);
  }
});
