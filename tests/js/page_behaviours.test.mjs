import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createPage, defaultValues, fakeEvent, slotLiteral, scriptText } from './harness.mjs';

const ZOOM = 'plugin:webview|set_webview_zoom';

function zoomLevels(page) {
  return page.posted
    .map((text) => JSON.parse(text))
    .filter((message) => message.cmd === ZOOM)
    .map((message) => message.payload.value);
}

// The scheme carrier is made to fail so that payloads can be read from the message channel.
function zoomPage(osName = 'macos') {
  const page = createPage({ fetch: async () => Promise.reject(new Error('blocked')) });
  return page.bootstrap({ zoom: true, values: { ...defaultValues, os_name: osName } });
}

async function keys(page, presses) {
  for (const press of presses) {
    page.window.fire('keydown', fakeEvent(typeof press === 'string' ? { key: press, metaKey: true } : press));
  }
  await new Promise((resolve) => setImmediate(resolve));
  return zoomLevels(page);
}

function assertLevels(actual, expected, what) {
  assert.equal(actual.length, expected.length, `${what}: ${actual}`);
  actual.forEach((level, i) => assert.ok(Math.abs(level - expected[i]) < 1e-9, `${what}: ${actual}`));
}

test('zoom keys step, clamp and reset', async () => {
  // [keys pressed from level 1, levels sent]
  const cases = [
    [['-', '-', '-', '-', '-', '-'], [0.8, 0.6, 0.4, 0.2, 0.2, 0.2]],
    [['-', '-', '-', '-', '-', '-', '0'], [0.8, 0.6, 0.4, 0.2, 0.2, 0.2, 1]],
    [['=', '+'], [1.2, 1.4]],
    [Array(50).fill('+'), Array.from({ length: 50 }, (_, i) => Math.min(10, 1 + 0.2 * (i + 1)))],
    [['a', 'Enter', { key: '-', ctrlKey: true }, { key: '-' }], []],
  ];
  for (const [presses, expected] of cases) {
    const page = zoomPage();
    const levels = await keys(page, presses);
    assertLevels(levels, expected, JSON.stringify(presses).slice(0, 60));
  }
});

test('zoom keys use the control key off macOS', async () => {
  const page = zoomPage('linux');
  const levels = await keys(page, [{ key: '-', ctrlKey: true }, { key: '-', metaKey: true }]);
  assertLevels(levels, [0.8], 'linux');
});

test('control plus the wheel zooms and prevents scrolling', async () => {
  // [wheel event fields, prevented, levels sent]
  const cases = [
    [{ ctrlKey: true, deltaY: -3 }, true, [1.2]],
    [{ ctrlKey: true, deltaY: 3 }, true, [0.8]],
    [{ ctrlKey: true, deltaY: 0 }, true, [0.8]],
    [{ ctrlKey: false, deltaY: -3 }, false, []],
    [{ metaKey: true, deltaY: -3 }, false, []],
  ];
  for (const [fields, prevented, expected] of cases) {
    const page = zoomPage();
    const event = page.window.fire('mousewheel', fakeEvent(fields));
    await new Promise((resolve) => setImmediate(resolve));
    assert.equal(event.defaultPrevented, prevented, JSON.stringify(fields));
    assertLevels(zoomLevels(page), expected, JSON.stringify(fields));
  }
  const [{ options }] = zoomPage().window.listeners.get('mousewheel');
  assert.equal(options.passive, false);
});

test('without the zoom setting no zoom listeners exist', () => {
  const page = createPage().bootstrap();
  assert.equal(page.window.listeners.has('keydown'), false);
  assert.equal(page.window.listeners.has('mousewheel'), false);
});

// A MouseEvent stand-in whose coordinate getters would disagree with the view coordinates,
// as pageX does in a scrolled page.
function mouseEventClass() {
  return class MouseEvent {
    constructor(type, init) {
      this.type = type;
      this.init = init;
      this.defaultPrevented = false;
    }
    get pageX() {
      return this.init.clientX + 1000;
    }
    get pageY() {
      return this.init.clientY + 1000;
    }
  };
}

function sideButtonPage({ cancel = false, elementAtPoint = true } = {}) {
  const page = createPage();
  const target = {
    dispatched: [],
    dispatchEvent(event) {
      this.dispatched.push(event);
      return !cancel;
    },
  };
  const points = [];
  Object.assign(page.document, {
    dispatched: [],
    dispatchEvent: target.dispatchEvent,
    elementFromPoint(x, y) {
      points.push([x, y]);
      return elementAtPoint ? target : null;
    },
  });
  page.window.MouseEvent = mouseEventClass();
  return { page, target, points };
}

function runSideButton(page, press) {
  const text = scriptText('side_mouse_button', { side_button: press });
  page.eval(text);
}

const press = {
  type: 'mousedown',
  button: 3,
  buttons: 8,
  x: 12,
  y: 34,
  windowScreenX: 100,
  windowScreenY: 200,
  detail: 1,
  ctrlKey: true,
  metaKey: false,
  shiftKey: true,
  altKey: false,
};

test('a side button press becomes a mouse event on the element under the pointer', () => {
  const { page, target, points } = sideButtonPage();
  runSideButton(page, press);
  assert.deepEqual(points, [[12, 34]]);
  const [event] = target.dispatched;
  assert.equal(event.type, 'mousedown');
  assert.deepEqual({ ...event.init }, {
    button: 3,
    buttons: 8,
    clientX: 12,
    clientY: 34,
    screenX: 112,
    screenY: 234,
    detail: 1,
    bubbles: true,
    cancelable: true,
    composed: true,
    ctrlKey: true,
    metaKey: false,
    shiftKey: true,
    altKey: false,
  });
  const coordinates = ['x', 'y', 'layerX', 'layerY', 'pageX', 'pageY'].map((name) => event[name]);
  assert.deepEqual(coordinates, [12, 34, 12, 34, 12, 34]);
  assert.deepEqual(page.history, []);
});

test('an uncancelled release goes back or forward', () => {
  // [type, button, cancelled by the page, history step]
  const cases = [
    ['mouseup', 3, false, ['back']],
    ['mouseup', 4, false, ['forward']],
    ['mouseup', 3, true, []],
    ['mouseup', 4, true, []],
    ['mousedown', 4, false, []],
  ];
  for (const [type, button, cancel, expected] of cases) {
    const { page, target } = sideButtonPage({ cancel });
    runSideButton(page, { ...press, type, button });
    assert.equal(target.dispatched.length, 1);
    assert.deepEqual(page.history, expected, `${type} ${button} ${cancel}`);
  }
});

test('with no element under the pointer the event goes to the document', () => {
  const { page, target } = sideButtonPage({ elementAtPoint: false });
  runSideButton(page, { ...press, type: 'mouseup', button: 4 });
  assert.equal(target.dispatched.length, 0);
  assert.equal(page.document.dispatched.length, 1);
  assert.deepEqual(page.history, ['forward']);
});

test('the slot literal survives quotes and backslashes', () => {
  const page = createPage();
  const value = { s: `a'b\\c"d\u2028é` };
  assert.deepEqual(JSON.parse(JSON.stringify(page.eval(slotLiteral(value)))), value);
});
