import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createPage, defaultValues } from './harness.mjs';

const fixed = { writable: false, enumerable: false, configurable: false };

// [description, owner of the property, property name, expected attributes]
const fixedProperties = [
  ['window.ipc', (w) => w, 'ipc'],
  ['window.isHalyx', (w) => w, 'isHalyx'],
  ['window.__HALYX_INTERNALS__', (w) => w, '__HALYX_INTERNALS__'],
  ['listeners function', (w) => w, '__internal_unstable_listeners_function_id__'],
  ['event plugin internals', (w) => w, '__HALYX_EVENT_PLUGIN_INTERNALS__'],
  ['plugins.path', (w) => w.__HALYX_INTERNALS__.plugins, 'path'],
  ...[
    'postMessage',
    'metadata',
    '__HALYX_PATTERN__',
    'ipc',
    'convertFileSrc',
    'transformCallback',
    'unregisterCallback',
    'runCallback',
    'callbacks',
    'invoke',
  ].map((name) => [`bridge ${name}`, (w) => w.__HALYX_INTERNALS__, name]),
];

test('globals and bridge members are read-only, hidden and fixed', () => {
  const page = createPage().bootstrap();
  for (const [what, owner, name] of fixedProperties) {
    const descriptor = Object.getOwnPropertyDescriptor(owner(page.window), name);
    assert.ok(descriptor, `${what} is defined`);
    assert.equal('value' in descriptor, true, `${what} is a data property`);
    const { writable, enumerable, configurable } = descriptor;
    assert.deepEqual({ writable, enumerable, configurable }, fixed, what);
  }
});

test('plugins stays an ordinary writable, enumerable member', () => {
  const page = createPage().bootstrap();
  const descriptor = Object.getOwnPropertyDescriptor(page.internals, 'plugins');
  assert.equal(descriptor.writable, true);
  assert.equal(descriptor.enumerable, true);
  assert.deepEqual(Object.keys(descriptor.value), []);
});

test('page assignments and deletions change nothing', () => {
  const page = createPage().bootstrap();
  const internals = page.internals;
  const invoke = internals.invoke;
  page.eval(`
    window.__HALYX_INTERNALS__ = {};
    window.isHalyx = false;
    window.ipc = null;
    window.__HALYX_INTERNALS__.invoke = () => 'hijacked';
    delete window.__HALYX_INTERNALS__.runCallback;
    delete window.isHalyx;
  `);
  assert.throws(() => page.eval('"use strict"; window.__HALYX_INTERNALS__.invoke = null'));
  assert.throws(() =>
    page.eval('Object.defineProperty(window, "isHalyx", { value: false })'),
  );
  assert.equal(page.window.__HALYX_INTERNALS__, internals);
  assert.equal(page.window.isHalyx, true);
  assert.equal(internals.invoke, invoke);
  assert.equal(typeof internals.runCallback, 'function');
  assert.equal(typeof page.window.ipc.postMessage, 'function');
});

test('window.ipc is frozen and hands its argument to the ipc message handler', () => {
  const page = createPage().bootstrap();
  assert.ok(Object.isFrozen(page.window.ipc));
  assert.deepEqual(Object.keys(page.window.ipc), ['postMessage']);
  const message = { any: 'thing' };
  page.window.ipc.postMessage(message);
  page.window.ipc.postMessage('text');
  assert.equal(page.posted[0], message);
  assert.equal(page.posted[1], 'text');
});

test('an existing bridge object is kept', () => {
  const page = createPage();
  const existing = { plugins: {}, mine: true };
  page.window.__HALYX_INTERNALS__ = existing;
  page.run('internals');
  assert.equal(page.window.__HALYX_INTERNALS__, existing);
  assert.equal(page.window.isHalyx, true);
});

test('metadata names the window and web view, whatever their labels hold', () => {
  const label = `it's "odd" \\ ünïcode \u2028`;
  const page = createPage().bootstrap({
    values: { ...defaultValues, window_label: label, webview_label: 'view-2' },
  });
  assert.deepEqual(JSON.parse(JSON.stringify(page.internals.metadata)), {
    currentWindow: { label },
    currentWebview: { label: 'view-2' },
  });
});

test('path constants', () => {
  const page = createPage().bootstrap();
  assert.equal(page.internals.plugins.path.sep, '/');
  assert.equal(page.internals.plugins.path.delimiter, ':');
});

test('the pattern object is frozen all the way down', () => {
  const nested = { pattern: 'brownfield', extra: { deeper: { list: [1] } } };
  for (const pattern of [defaultValues.pattern, nested]) {
    const page = createPage().bootstrap({ values: { ...defaultValues, pattern } });
    const frozen = page.internals.__HALYX_PATTERN__;
    assert.equal(frozen.pattern, 'brownfield');
    const objects = [frozen];
    for (let i = 0; i < objects.length; i++) {
      assert.ok(Object.isFrozen(objects[i]));
      objects.push(...Object.values(objects[i]).filter((v) => typeof v === 'object'));
    }
    assert.equal(objects.length, pattern === nested ? 4 : 1);
  }
});

test('bridge ipc is a frozen function that passes the message to postMessage', async () => {
  const page = createPage().bootstrap();
  assert.ok(Object.isFrozen(page.internals.ipc));
  page.internals.ipc({ cmd: 'plugin:app|version', callback: 1, error: 2, payload: {} });
  assert.equal(page.requests.length, 1);
  assert.equal(page.requests[0].url, 'ipc://localhost/plugin%3Aapp%7Cversion');
});

test('prototype freezing follows its switch', () => {
  for (const freeze of [false, true]) {
    const page = createPage().bootstrap({ values: { ...defaultValues, freeze_prototype: freeze } });
    assert.equal(page.eval('Object.isFrozen(Object.prototype)'), freeze);
  }
});

test('window.print invokes the print command and stays writable', () => {
  const page = createPage().bootstrap();
  const result = page.window.print();
  assert.equal(typeof result.then, 'function');
  assert.equal(page.requests[0].url, 'ipc://localhost/plugin%3Awebview%7Cprint');
  const descriptor = Object.getOwnPropertyDescriptor(page.window, 'print');
  assert.equal(descriptor.writable, true);
});
