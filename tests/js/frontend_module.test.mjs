// The front-end module (frontend/quarnel.js) against a fake bridge: channel order, typed errors,
// the wire form of menu arguments, and pages outside the application.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as quarnel from '../../frontend/quarnel.js';

const { Channel, errorFromRejection, menu } = quarnel;

// A bridge that records calls (as the JSON the transport would send) and answers from `answer`.
function fakeBridge(answer = () => null) {
  const callbacks = new Map();
  let nextId = 1;
  const calls = [];
  globalThis.isHalyx = true;
  globalThis.__HALYX_INTERNALS__ = {
    transformCallback(fn) {
      const id = nextId++;
      callbacks.set(id, fn);
      return id;
    },
    unregisterCallback(id) {
      callbacks.delete(id);
    },
    async invoke(cmd, payload) {
      const args = JSON.parse(JSON.stringify(payload));
      calls.push({ cmd, args });
      return answer(cmd, args);
    },
  };
  return { calls, callbacks };
}

function removeBridge() {
  delete globalThis.isHalyx;
  delete globalThis.__HALYX_INTERNALS__;
}

test('a channel hands values over in the order they were sent, whatever the arrival order', () => {
  const { callbacks } = fakeBridge();
  const received = [];
  let ended = 0;
  const channel = new Channel((value) => received.push(value));
  channel.onend = () => (ended += 1);
  const deliver = callbacks.get(channel.id);
  deliver({ message: 'b', index: 1 });
  deliver({ message: 'c', index: 2 });
  assert.deepEqual(received, []);
  assert.equal(channel.waiting, 2);
  deliver({ end: true, index: 4 });
  deliver({ message: 'a', index: 0 });
  assert.deepEqual(received, ['a', 'b', 'c']);
  assert.equal(ended, 0); // index 3 is still on its way
  deliver({ message: 'd', index: 3 });
  assert.deepEqual(received, ['a', 'b', 'c', 'd']);
  assert.equal(ended, 1);
  assert.equal(callbacks.has(channel.id), false);
  assert.equal(JSON.stringify({ handler: channel }), `{"handler":"__CHANNEL__:${channel.id}"}`);
  removeBridge();
});

test('rejection texts become typed errors that keep the text', () => {
  const cases = [
    ['Command plugin:window|set_title not allowed by ACL', 'NotAllowedError', { command: 'plugin:window|set_title' }],
    ['plugin tray not found', 'ModuleNotFoundError', { module: 'tray' }],
    ['Command activity_name not found', 'CommandNotFoundError', { command: 'activity_name' }],
    ['invalid args `path` for command `normalize`: command normalize missing required key path',
      'InvalidArgsError', { key: 'path', command: 'normalize', cause: 'command normalize missing required key path' }],
    ['The resource id 7 is invalid.', 'InvalidResourceError', { rid: 7 }],
    ['window not found', 'LabelNotFoundError', { what: 'window' }],
    ['webview not found', 'LabelNotFoundError', { what: 'webview' }],
    ['path does not have a parent', 'PathError', {}],
    ['unknown path', 'PathError', {}],
    ['from_path is only supported if the `image-ico` or `image-png` Vantor features are enabled', 'UnsupportedError', {}],
    ['menu error: This menu item is not a child of this `Menu` or `Submenu`', 'MenuError',
      { cause: 'This menu item is not a child of this `Menu` or `Submenu`' }],
    ['unexpected menu item kind', 'MenuError', {}],
    ['unexpected menu item kind: this kind has no icon', 'MenuError', {}],
    ['runtime error: gone', 'NativeRuntimeError', { cause: 'gone' }],
    ['something new', 'QuarnelError', {}],
  ];
  for (const [text, name, fields] of cases) {
    const error = errorFromRejection(text);
    assert.ok(error instanceof quarnel.QuarnelError, text);
    assert.ok(error instanceof quarnel[name], `${text} → ${error.name}`);
    assert.equal(error.name, name);
    assert.equal(error.message, text);
    for (const [key, value] of Object.entries(fields)) assert.deepEqual(error[key], value, `${text}: ${key}`);
  }
  const thrown = new TypeError('page-side');
  assert.equal(errorFromRejection(thrown), thrown);
});

test('a rejected call rejects with the typed error', async () => {
  fakeBridge(() => Promise.reject('The resource id 3 is invalid.'));
  await assert.rejects(new quarnel.Image(3).size(), quarnel.InvalidResourceError);
  removeBridge();
});

test('menu classes send their items as references and their actions as channels', async () => {
  let rid = 100;
  const { calls, callbacks } = fakeBridge((cmd, args) =>
    cmd === 'plugin:menu|new' ? [++rid, args.options.id ?? String(rid)] : null);
  const chosen = [];
  const item = await menu.MenuItem.new({ id: 'open', text: 'Open', accelerator: 'CmdOrCtrl+O', action: (id) => chosen.push(id) });
  assert.deepEqual([item.rid, item.id, item.kind], [101, 'open', 'MenuItem']);
  const bar = await menu.Menu.new({ items: [{ text: 'File', items: [item, { text: 'Quit', action: (id) => chosen.push(id) }] }] });
  assert.equal(bar.kind, 'Menu');
  const [first, second] = calls;
  assert.equal(first.cmd, 'plugin:menu|new');
  assert.deepEqual(first.args.kind, 'MenuItem');
  assert.deepEqual(first.args.options, { id: 'open', text: 'Open', accelerator: 'CmdOrCtrl+O' });
  assert.match(first.args.handler, /^__CHANNEL__:\d+$/);
  const submenu = second.args.options.items[0];
  assert.deepEqual(submenu.items[0], [101, 'MenuItem']);
  assert.match(submenu.items[1].handler, /^__CHANNEL__:\d+$/);
  assert.equal('action' in submenu.items[1], false);
  // An activation of the item reaches its action through its channel.
  callbacks.get(Number(first.args.handler.split(':')[1]))({ message: 'open', index: 0 });
  assert.deepEqual(chosen, ['open']);
  await item.setText('Open…');
  assert.deepEqual(calls.at(-1), { cmd: 'plugin:menu|set_text', args: { rid: 101, kind: 'MenuItem', text: 'Open…' } });
  removeBridge();
});

test('outside the application nothing is called and every call rejects', async () => {
  removeBridge();
  assert.equal(quarnel.isQuarnel(), false);
  await assert.rejects(quarnel.app.version(), quarnel.NotInQuarnelError);
  await assert.rejects(quarnel.menu.Menu.new(), quarnel.NotInQuarnelError);
  assert.throws(() => new Channel(), quarnel.NotInQuarnelError);
});
