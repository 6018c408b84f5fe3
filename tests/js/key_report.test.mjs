// The key-report script of the top-level document (src/platform/gtk/scripts/key_report.js) in a
// fake window: what it posts for a press, when, and what the page can do about it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import vm from 'node:vm';
import { fillScriptSlots, readScript } from './script_slots.mjs';

const source = fillScriptSlots(readScript('platform/gtk/scripts/key_report.js'), {
  HANDLER: JSON.stringify('keyReport'),
});

function createWindow() {
  const posted = [];
  const timers = [];
  const listeners = [];
  const context = vm.createContext({
    webkit: { messageHandlers: { keyReport: { postMessage: (text) => posted.push(text) } } },
    setTimeout: (fn, ms) => timers.push({ fn, ms }),
    addEventListener: (type, listener, capture) => listeners.push({ type, listener, capture }),
  });
  vm.runInContext('window = globalThis;', context);
  vm.runInContext(source, context);
  return {
    posted,
    timers,
    listeners,
    run: (code) => vm.runInContext(code, context),
    // One press as the engine dispatches it: the capturing listener first, then the page's.
    press(fields, pageListener = () => {}) {
      const event = {
        isTrusted: true,
        defaultPrevented: false,
        ctrlKey: false,
        shiftKey: false,
        altKey: false,
        preventDefault() {
          this.defaultPrevented = true;
        },
        ...fields,
      };
      for (const entry of listeners) if (entry.type === 'keydown') entry.listener(event);
      pageListener(event);
      return event;
    },
    runTimers() {
      for (const timer of timers.splice(0)) timer.fn();
    },
  };
}

test('a press is reported after the page has handled it, as four flags and the key', () => {
  // [press, what the page does, report]
  const cases = [
    [{ key: 'a' }, () => {}, '0000a'],
    [{ key: 'a' }, (event) => event.preventDefault(), '1000a'],
    [{ key: 'F', ctrlKey: true, shiftKey: true }, () => {}, '0110F'],
    [{ key: 'ArrowDown', altKey: true }, () => {}, '0001ArrowDown'],
    [{ key: 'é' }, () => {}, '0000é'],
    [{ key: '0101' }, () => {}, '00000101'],
  ];
  for (const [press, page, report] of cases) {
    const window = createWindow();
    window.press(press, page);
    assert.deepEqual(window.posted, [], 'nothing before the engine is done with the press');
    assert.deepEqual(
      window.timers.map((timer) => timer.ms),
      [0],
    );
    window.runTimers();
    assert.deepEqual(window.posted, [report]);
  }
});

test('the listener captures, and a press the page made up is not reported', () => {
  const window = createWindow();
  assert.deepEqual(
    window.listeners.map(({ type, capture }) => [type, capture]),
    [['keydown', true]],
  );
  window.press({ key: 'a', isTrusted: false });
  window.runTimers();
  assert.deepEqual(window.posted, []);
});

test('built-ins replaced later change nothing of the reports', () => {
  const window = createWindow();
  const before = window.timers.length;
  window.run(`
    globalThis.seen = [];
    setTimeout = () => seen.push('setTimeout');
    webkit.messageHandlers.keyReport = { postMessage: (text) => seen.push(text) };
  `);
  window.press({ key: 'q' });
  assert.equal(window.timers.length, before + 1);
  window.runTimers();
  assert.deepEqual(window.posted, ['0000q']);
  assert.deepEqual([...window.run('seen')], []);
});
