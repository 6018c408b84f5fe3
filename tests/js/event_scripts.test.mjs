// The event module's per-call scripts (src/bridge/scripts/event_listen.js and event_delivery.js)
// as the native side fills them, run in a fake page with the bootstrap scripts: what a listener
// registration leaves in the page, and what a delivery hands the listeners, whatever the payload.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createPage } from './harness.mjs';
import { callScript, quoted } from './script_slots.mjs';

const DISPATCH = '__internal_unstable_listeners_function_id__';
const REGISTRY = '__internal_unstable_listeners_object_id__';

function listen(page, event, eventId, handlerId, target = { kind: 'Any' }) {
  page.eval(
    callScript('bridge/scripts/event_listen.js', {
      REGISTRY: quoted(REGISTRY),
      EVENT: quoted(event),
      EVENT_ID: String(eventId),
      TARGET: JSON.stringify(target),
      HANDLER_ID: String(handlerId),
    }),
  );
}

function deliver(page, event, payloadJson, ids) {
  page.eval(
    callScript('bridge/scripts/event_delivery.js', {
      DISPATCH: quoted(DISPATCH),
      EVENT: quoted(event),
      PAYLOAD: payloadJson,
      IDS: ids.join(','),
    }),
  );
}

// Values made in the page's realm, as plain data of this one.
const plain = (value) => JSON.parse(JSON.stringify(value));

function recorder(page) {
  const calls = [];
  const handler = (name) =>
    page.internals.transformCallback((event) => calls.push({ name, ...event }));
  return { calls, handler };
}

test('the registration builds a hidden, fixed registry and a removable entry', () => {
  const page = createPage().bootstrap();
  listen(page, 'halyx://resize', 7, 42, { kind: 'Window', label: 'main' });
  listen(page, 'halyx://resize', 8, 43);
  const registry = page.window[REGISTRY];
  assert.equal(Object.getPrototypeOf(registry), null);
  assert.deepEqual(Object.keys(page.window).filter((key) => key === REGISTRY), []);
  const own = Object.getOwnPropertyDescriptor(page.window, REGISTRY);
  assert.deepEqual([own.writable, own.enumerable, own.configurable], [false, false, false]);
  const events = Object.getOwnPropertyDescriptor(registry, 'halyx://resize');
  assert.deepEqual([events.writable, events.enumerable, events.configurable], [false, false, false]);
  assert.equal(Object.getPrototypeOf(registry['halyx://resize']), null);
  const entry = Object.getOwnPropertyDescriptor(registry['halyx://resize'], 7);
  assert.deepEqual(
    [entry.writable, entry.enumerable, entry.configurable],
    [false, false, true],
  );
  assert.deepEqual(plain(entry.value), { target: { kind: 'Window', label: 'main' }, handlerId: 42 });
  assert.equal(registry['halyx://resize'][8].handlerId, 43);
});

test('a page cannot replace the registry or an entry; a new registration under the id can', () => {
  const page = createPage().bootstrap();
  listen(page, 'e', 1, 5);
  page.eval(`'use strict'; try { window['${REGISTRY}'] = {}; } catch (e) {}
             try { window['${REGISTRY}']['e'] = {}; } catch (e) {}
             try { window['${REGISTRY}']['e'][1] = { handlerId: 99 }; } catch (e) {}`);
  assert.equal(page.window[REGISTRY].e[1].handlerId, 5);
  listen(page, 'e', 1, 6);
  assert.equal(page.window[REGISTRY].e[1].handlerId, 6);
});

test('a delivery reaches the listed listeners with the payload exactly as encoded', () => {
  const payloads = [
    null,
    { x: -5, y: 7 },
    // Slot names, quotes and script-ending text in a page's payload stay data.
    { text: "IDS PAYLOAD EVENT DISPATCH ') }); alert(1); ('", end: '})()</script>' },
    ['\u2028', '\\', "'", '"', 'é😀'],
    'a string',
  ];
  for (const payload of payloads) {
    const page = createPage().bootstrap();
    const { calls, handler } = recorder(page);
    listen(page, 'halyx://move', 3, handler('three'));
    listen(page, 'halyx://move', 1, handler('one'));
    listen(page, 'halyx://move', 4, handler('not listed'));
    deliver(page, 'halyx://move', JSON.stringify(payload), [3, 1]);
    assert.deepEqual(
      plain(calls).map(({ name, event, id, payload: got }) => ({ name, event, id, payload: got })),
      [
        { name: 'three', event: 'halyx://move', id: 3, payload },
        { name: 'one', event: 'halyx://move', id: 1, payload },
      ],
    );
  }
});

test('a delivery to no one, or into a page without the event helper, does nothing', () => {
  const page = createPage().bootstrap();
  const { calls, handler } = recorder(page);
  listen(page, 'e', 0, handler('zero'));
  deliver(page, 'e', 'null', []);
  deliver(page, 'other', 'null', [0]);
  assert.deepEqual(calls, []);

  const bare = createPage();
  deliver(bare, 'e', '{"a":1}', [0]);
  assert.equal(bare.errors.length, 0);
});
