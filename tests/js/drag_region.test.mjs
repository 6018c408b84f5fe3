import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createPage, defaultValues, Element, HTMLElement, fakeEvent } from './harness.mjs';

const DRAG = 'plugin:window|start_dragging';
const MAXIMIZE = 'plugin:window|internal_toggle_maximize';
const MARKER = 'data-halyx-drag-region';

const el = (tag, attributes = {}) => new HTMLElement(tag, attributes);
const marked = (tag, value, attributes = {}) => el(tag, { [MARKER]: value, ...attributes });

// [case, composed path from the pressed element outwards, press lands in a drag region]
const decisions = [
  ['plain elements only', () => [el('SPAN'), el('DIV')], false],
  ['empty path', () => [], false],
  ['empty marker on the pressed element', () => [marked('DIV', '')], true],
  ['"true" on the pressed element', () => [marked('DIV', 'true')], true],
  ['empty marker on an ancestor', () => [el('SPAN'), marked('DIV', '')], false],
  ['"true" on an ancestor', () => [el('SPAN'), marked('DIV', 'true')], false],
  ['"deep" on an ancestor', () => [el('SPAN'), el('P'), marked('DIV', 'deep')], true],
  ['button inside "deep"', () => [el('BUTTON'), marked('DIV', 'deep')], false],
  ['marked button inside "deep"', () => [marked('BUTTON', ''), marked('DIV', 'deep')], true],
  ['marked button alone', () => [marked('BUTTON', '')], true],
  ['"false" between press and "deep"', () => [el('SPAN'), marked('DIV', 'false'), marked('DIV', 'deep')], false],
  ['"false" on the pressed element', () => [marked('DIV', 'false')], false],
  ['other value is transparent', () => [marked('DIV', 'yes'), marked('DIV', 'deep')], true],
  ['other value on a clickable is transparent', () => [marked('A', 'no'), marked('DIV', 'deep')], true],
  ['other value alone', () => [marked('DIV', 'TRUE')], false],
  ['non-HTML entries are skipped', () => [new Element('path'), el('DIV'), marked('DIV', 'deep')], true],
  ['empty marker behind a skipped target', () => [new Element('svg'), marked('DIV', '')], false],
  ['document and window end the walk', () => [marked('DIV', 'deep'), {}, {}], true],
];

// [attributes or tag of an element pressed inside a "deep" region, clickable]
const clickables = [
  ...['A', 'BUTTON', 'INPUT', 'SELECT', 'TEXTAREA', 'LABEL', 'SUMMARY'].map((tag) => [tag, {}, true]),
  ['DIV', { contenteditable: '' }, true],
  ['DIV', { contenteditable: 'true' }, true],
  ['DIV', { contenteditable: 'plaintext-only' }, true],
  ['DIV', { contenteditable: 'false' }, false],
  ['DIV', { tabindex: '0' }, true],
  ['DIV', { tabindex: '-1' }, false],
  ...['button', 'link', 'menuitem', 'tab', 'checkbox', 'radio', 'switch', 'option'].map((role) => [
    'DIV',
    { role },
    true,
  ]),
  ['DIV', { role: 'presentation' }, false],
  ['SPAN', {}, false],
  ['IMG', {}, false],
];

function press(page, path, fields = {}) {
  const event = fakeEvent({ button: 0, detail: 1, clientX: 5, clientY: 6, composedPath: () => path, ...fields });
  return page.document.fire(fields.type || 'mousedown', event);
}

function draggedFor(path) {
  const page = createPage().bootstrap();
  press(page, path);
  return page.sentCommands().includes(DRAG);
}

test('drag region decision table', () => {
  for (const [name, path, expected] of decisions) {
    assert.equal(draggedFor(path()), expected, name);
  }
});

test('clickable elements block a surrounding "deep" region unless marked', () => {
  for (const [tag, attributes, clickable] of clickables) {
    const what = `${tag} ${JSON.stringify(attributes)}`;
    assert.equal(draggedFor([el(tag, attributes), marked('DIV', 'deep')]), !clickable, what);
  }
});

test('a single press on a drag region starts dragging and stops the event', () => {
  const page = createPage().bootstrap();
  let laterListener = false;
  page.document.addEventListener('mousedown', () => (laterListener = true));
  const event = press(page, [marked('DIV', '')]);
  assert.deepEqual(page.sentCommands(), [DRAG]);
  assert.equal(event.defaultPrevented, true);
  assert.equal(event.immediatePropagationStopped, true);
  assert.equal(laterListener, false);
});

test('presses that are not a primary single or double click are left alone', () => {
  for (const fields of [{ button: 1 }, { button: 2 }, { detail: 0 }, { detail: 3 }]) {
    const page = createPage().bootstrap();
    const event = press(page, [marked('DIV', 'deep')], fields);
    assert.equal(page.sentCommands().length, 0, JSON.stringify(fields));
    assert.equal(event.defaultPrevented, false);
  }
});

test('on macOS a double click maximizes on an unmoved release only', () => {
  // [release fields, maximizes]
  const releases = [
    [{}, true],
    [{ clientX: 6 }, false],
    [{ clientY: 7 }, false],
    [{ detail: 1 }, false],
    [{ button: 2 }, false],
    [{ path: [el('DIV')] }, false],
  ];
  for (const [fields, maximizes] of releases) {
    const page = createPage().bootstrap();
    const region = [marked('DIV', '')];
    const down = press(page, region, { detail: 2 });
    assert.equal(down.defaultPrevented, false, 'the press itself is not cancelled');
    assert.equal(page.sentCommands().length, 0, 'nothing happens on the press');
    const { path = region, ...rest } = fields;
    press(page, path, { type: 'mouseup', detail: 2, ...rest });
    assert.deepEqual(page.sentCommands(), maximizes ? [MAXIMIZE] : [], JSON.stringify(fields));
  }
});

test('on macOS a release without a remembered press does nothing', () => {
  const page = createPage().bootstrap();
  press(page, [marked('DIV', '')], { type: 'mouseup', detail: 2 });
  assert.equal(page.sentCommands().length, 0);
});

test('elsewhere a double click maximizes on the press', () => {
  const page = createPage().bootstrap({ values: { ...defaultValues, os_name: 'linux' } });
  const event = press(page, [marked('DIV', '')], { detail: 2 });
  assert.deepEqual(page.sentCommands(), [MAXIMIZE]);
  assert.equal(event.defaultPrevented, true);
  assert.equal(page.document.listeners.has('mouseup'), false);
});
