// The message channel's tickets, page side (src/platform/gtk/scripts/ticketed_channel.js), in a
// fake top frame: what goes out, when a ticket is taken, and what a page that replaced built-ins
// after the script ran can learn of it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const ORIGIN = 'http://127.0.0.1:47613';
const KEY = '0123456789abcdef0123456789abcdef';
const TICKET = 'aaaaaaaabbbbbbbbccccccccdddddddd';

const source = readFileSync(
  new URL('../../src/platform/gtk/scripts/ticketed_channel.js', import.meta.url),
  'utf8',
)
  .replaceAll('HANDLER', JSON.stringify('ipc'))
  .replaceAll('TICKET_FUNCTION', '__QUARNEL_CHANNEL_TICKET__')
  .replaceAll('REQUEST_KEY', JSON.stringify(KEY));

function createTopFrame(origin = ORIGIN) {
  const posted = [];
  const listeners = [];
  const context = vm.createContext({
    origin,
    console: { error: () => {} },
    webkit: { messageHandlers: { ipc: { postMessage: (message) => posted.push(message) } } },
    addEventListener: (type, listener) => listeners.push({ type, listener }),
  });
  vm.runInContext('window = globalThis;', context);
  vm.runInContext(source, context);
  const run = (code) => vm.runInContext(code, context);
  return {
    posted,
    run,
    post: (message) => context.webkit.messageHandlers.ipc.postMessage(message),
    handOver: (ticket, to) => context.__QUARNEL_CHANNEL_TICKET__(ticket, to),
    fire: (type, event) => {
      for (const entry of listeners) if (entry.type === type) entry.listener(event);
    },
  };
}

test('a message waits for the ticket, asked for once with the key, and goes out behind it', () => {
  const page = createTopFrame();
  page.post('first');
  page.post({ n: 2 });
  assert.equal(page.posted.length, 1);
  assert.deepEqual({ ...page.posted[0] }, { wantsTicket: KEY });
  page.handOver(TICKET, ORIGIN);
  page.post('third');
  assert.deepEqual(
    page.posted.slice(1).map((m) => (typeof m === 'string' ? m : { ...m })),
    [TICKET + 'first', { ticket: TICKET, message: { n: 2 } }, TICKET + 'third'],
  );
});

test('a ticket that names another origin is refused', () => {
  // [origin of the document, origin the hand-over names]
  const cases = [
    [ORIGIN, 'https://evil.test'],
    ['null', ORIGIN], // a sandboxed document of the front end's address
    [ORIGIN, 'null'],
    ['https://evil.test', ORIGIN],
  ];
  for (const [own, named] of cases) {
    const page = createTopFrame(own);
    page.post('held');
    page.handOver(TICKET, named);
    assert.equal(page.posted.length, 1, `${own} took a ticket for ${named}`);
    page.handOver(42, own); // not a ticket at all
    assert.equal(page.posted.length, 1);
  }
});

test('a page that replaced built-ins never sees the ticket or the key', () => {
  const page = createTopFrame();
  page.run(`
    globalThis.seen = [];
    const keep = (name) => function (...args) { seen.push(name + ':' + JSON.stringify(args)); };
    String = keep('String');
    Map.prototype.get = keep('Map.get');
    Map.prototype.set = keep('Map.set');
    Array.prototype.push = keep('push');
    Function.prototype.bind = keep('bind');
    Function.prototype.call = keep('call');
    Function.prototype.apply = keep('apply');
    Object.defineProperty = keep('defineProperty');
    JSON.stringify = keep('stringify');
  `);
  page.post('held');
  page.handOver(TICKET, ORIGIN);
  page.post('after');
  const seen = page.run('seen.join("\\n")');
  assert.ok(!seen.includes(TICKET), seen);
  assert.ok(!seen.includes(KEY), seen);
  assert.equal(page.posted.at(-1), TICKET + 'after');
  // Nor does the source text of anything the page can reach.
  const reachable = page.run(
    'window.webkit.messageHandlers.ipc.postMessage.toString() + window.__QUARNEL_CHANNEL_TICKET__.toString()',
  );
  assert.ok(!reachable.includes(KEY));
});

test('a message posted in pagehide into the back-forward cache goes out at once', () => {
  const page = createTopFrame();
  page.handOver(TICKET, ORIGIN);
  page.fire('pagehide', { persisted: true });
  page.post('save');
  assert.equal(page.posted.at(-1), TICKET + 'save');

  // Back from the cache without a new ticket: its messages wait for one.
  page.fire('pageshow', { persisted: true });
  const before = page.posted.length;
  page.post('back');
  assert.deepEqual({ ...page.posted.at(-1) }, { wantsTicket: KEY });
  const fresh = 'eeeeeeeeffffffff0000000011111111';
  page.handOver(fresh, ORIGIN);
  assert.equal(page.posted.at(-1), fresh + 'back');
  assert.equal(page.posted.length, before + 2);

  // A new ticket that came before the pageshow is kept.
  page.fire('pagehide', { persisted: true });
  page.handOver(TICKET, ORIGIN);
  page.fire('pageshow', { persisted: true });
  page.post('kept');
  assert.equal(page.posted.at(-1), TICKET + 'kept');
});
