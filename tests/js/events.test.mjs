import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createPage } from './harness.mjs';

const DISPATCH = '__internal_unstable_listeners_function_id__';
const REGISTRY = '__internal_unstable_listeners_object_id__';

// Builds the page registry the way the native listen script does.
function listen(page, event, eventId, handlerId, target = { kind: 'Any' }) {
  page.eval(`(function () {
    if (window['${REGISTRY}'] === undefined) {
      Object.defineProperty(window, '${REGISTRY}', { value: Object.create(null) });
    }
    const registry = window['${REGISTRY}'];
    if (registry['${event}'] === undefined) {
      Object.defineProperty(registry, '${event}', { value: Object.create(null) });
    }
    Object.defineProperty(registry['${event}'], ${eventId}, {
      value: { target: ${JSON.stringify(target)}, handlerId: ${handlerId} },
      configurable: true,
    });
  })()`);
}

function recorder(page) {
  const calls = [];
  const handler = (name) => page.internals.transformCallback((event) => calls.push({ name, ...event }));
  return { calls, handler };
}

test('the dispatch function calls each listed listener that exists, with its id', () => {
  const page = createPage().bootstrap();
  const { calls, handler } = recorder(page);
  listen(page, 'halyx://resize', 0, handler('first'));
  listen(page, 'halyx://resize', 3, handler('second'));
  listen(page, 'other', 1, handler('other'));
  const event = { event: 'halyx://resize', payload: { width: 1, height: 2 } };
  page.window[DISPATCH](event, [3, 7, 0]);
  assert.deepEqual(calls, [
    { name: 'second', event: 'halyx://resize', payload: { width: 1, height: 2 }, id: 3 },
    { name: 'first', event: 'halyx://resize', payload: { width: 1, height: 2 }, id: 0 },
  ]);
});

test('the same event object is handed to every listener', () => {
  const page = createPage().bootstrap();
  const seen = [];
  for (const id of [0, 1]) {
    listen(page, 'e', id, page.internals.transformCallback((event) => seen.push(event)));
  }
  page.window[DISPATCH]({ event: 'e', payload: null }, [0, 1]);
  assert.equal(seen[0], seen[1]);
});

test('dispatch without a registry or without the event does nothing', () => {
  const page = createPage().bootstrap();
  page.window[DISPATCH]({ event: 'e', payload: null }, [0]);
  listen(page, 'other', 0, page.internals.transformCallback(() => assert.fail('called')));
  page.window[DISPATCH]({ event: 'e', payload: null }, [0]);
  assert.equal(page.warnings.length, 0);
});

test('the native delivery script reaches the listener', () => {
  const page = createPage().bootstrap();
  const { calls, handler } = recorder(page);
  listen(page, 'halyx://focus', 5, handler('focus'));
  page.eval(
    `(function () { const fn = window['${DISPATCH}']; fn && fn({event: 'halyx://focus', payload: null}, [5]) })()`,
  );
  assert.deepEqual(calls, [{ name: 'focus', event: 'halyx://focus', payload: null, id: 5 }]);
});

test('unregisterListener removes the callback and keeps the entry', () => {
  const page = createPage().bootstrap();
  const { handler } = recorder(page);
  const handlerId = handler('x');
  listen(page, 'e', 2, handlerId);
  const helper = page.window.__HALYX_EVENT_PLUGIN_INTERNALS__;
  helper.unregisterListener('e', 2);
  assert.equal(page.internals.callbacks.has(handlerId), false);
  assert.equal(page.window[REGISTRY].e[2].handlerId, handlerId);
  page.window[DISPATCH]({ event: 'e', payload: 1 }, [2]);
  assert.ok(page.warnings[0][0].startsWith(`[HALYX] Couldn't find callback id ${handlerId}`));
});

test('unregisterListener without registry or event object does nothing; a missing entry throws', () => {
  const page = createPage().bootstrap();
  const { unregisterListener } = page.window.__HALYX_EVENT_PLUGIN_INTERNALS__;
  unregisterListener('e', 0);
  listen(page, 'e', 0, page.internals.transformCallback(() => {}));
  unregisterListener('other', 0);
  assert.equal(page.internals.callbacks.size, 1);
  assert.throws(() => unregisterListener('e', 9), { name: 'TypeError' });
});
