// A small fake page for running the bootstrap scripts under Node: the scripts are read from
// src/bridge/scripts, their slots filled the way the native assembler fills them, and run in a
// vm context whose global object stands in for `window`.
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const scriptsDir = new URL('../../src/bridge/scripts/', import.meta.url);

export const defaultValues = {
  invoke_key: 'abcdefghij0123456789',
  os_name: 'macos',
  fetch_channel_command: 'plugin:__HALYX_CHANNEL__|fetch',
  window_label: 'main',
  webview_label: 'main',
  freeze_prototype: false,
  pattern: { pattern: 'brownfield' },
  listeners_function_name: '__internal_unstable_listeners_function_id__',
  listeners_object_name: '__internal_unstable_listeners_object_id__',
  path_separator: '/',
  path_delimiter: ':',
  invoke_scheme: 'ipc',
  invoke_key_header: 'Halyx-Invoke-Key',
  callback_header: 'Halyx-Callback',
  error_header: 'Halyx-Error',
  response_header: 'Halyx-Response',
  byte_array_content_type: 'application/x-byte-array',
  invoke_key_member: '__HALYX_INVOKE_KEY__',
};

export const IPC_FALLBACK_WARNING =
  'IPC custom protocol failed, Halyx will now use the postMessage interface instead';

// The slot literal: JSON text with backslashes and single quotes escaped, parsed at run time.
export function slotLiteral(value) {
  const json = JSON.stringify(value).replace(/[\\']/g, (c) => `\\${c}`);
  return `JSON.parse('${json}')`;
}

const moduleScripts = new Set(['path_constants', 'event_helper', 'drag_region', 'print']);

export function scriptText(name, values = defaultValues) {
  const raw = readFileSync(new URL(`${name}.js`, scriptsDir), 'utf8');
  const filled = raw.replace(/__QUARNEL_SLOT_([a-z0-9_]+?)__(?![a-z0-9_])/g, (token, slot) => {
    if (!(slot in values)) {
      throw new Error(`no value for slot ${slot} in ${name}.js`);
    }
    return slotLiteral(values[slot]);
  });
  return moduleScripts.has(name) ? `(function () {\n${filled}})();\n` : filled;
}

export const bootstrapOrder = [
  'ipc_alias',
  'internals',
  'transport',
  'metadata',
  'core_bridge',
  'path_constants',
  'event_helper',
  'drag_region',
  'print',
];

// Fake DOM, just enough for the drag-region walk and the side-button script.
export class Element {
  constructor(tagName, attributes = {}) {
    this.tagName = tagName;
    this.attributes = new Map(Object.entries(attributes));
  }
  getAttribute(name) {
    return this.attributes.has(name) ? this.attributes.get(name) : null;
  }
}
export class HTMLElement extends Element {}

// Registers listeners by type and runs them like a dispatch would, honouring
// stopImmediatePropagation.
class FakeEventTarget {
  constructor() {
    this.listeners = new Map();
  }
  addEventListener(type, listener, options) {
    if (!this.listeners.has(type)) {
      this.listeners.set(type, []);
    }
    this.listeners.get(type).push({ listener, options });
  }
  fire(type, event) {
    for (const { listener } of this.listeners.get(type) || []) {
      if (event.immediatePropagationStopped) {
        break;
      }
      listener(event);
    }
    return event;
  }
}

export function fakeEvent(fields) {
  return {
    defaultPrevented: false,
    immediatePropagationStopped: false,
    preventDefault() {
      this.defaultPrevented = true;
    },
    stopImmediatePropagation() {
      this.immediatePropagationStopped = true;
    },
    ...fields,
  };
}

export function createPage({ fetch } = {}) {
  const warnings = [];
  const errors = [];
  const posted = [];
  const requests = [];
  const timers = [];
  const history = [];
  let nextRandom = 1000;

  const window = new FakeEventTarget();
  const document = new FakeEventTarget();
  Object.assign(window, {
    window,
    document,
    console: {
      warn: (...args) => warnings.push(args),
      error: (...args) => errors.push(args),
      log: () => {},
    },
    crypto: {
      getRandomValues(array) {
        array[0] = nextRandom++;
        return array;
      },
    },
    webkit: { messageHandlers: { ipc: { postMessage: (message) => posted.push(message) } } },
    fetch(url, init) {
      const request = { url, init };
      requests.push(request);
      return fetch ? fetch(request) : new Promise(() => {});
    },
    Headers,
    setInterval(fn, ms) {
      timers.push({ fn, ms, active: true });
      return timers.length;
    },
    clearInterval(id) {
      if (timers[id - 1]) {
        timers[id - 1].active = false;
      }
    },
    history: {
      back: () => history.push('back'),
      forward: () => history.push('forward'),
    },
    HTMLElement,
  });
  vm.createContext(window);

  return {
    window,
    document,
    warnings,
    errors,
    posted,
    requests,
    timers,
    history,
    // The next ids that crypto.getRandomValues will hand out.
    peekIds: (count) => Array.from({ length: count }, (_, i) => nextRandom + i),
    run(name, values = defaultValues) {
      vm.runInContext(scriptText(name, values), window, { filename: `${name}.js` });
    },
    bootstrap({ values = defaultValues, zoom = false } = {}) {
      for (const name of bootstrapOrder) {
        this.run(name, values);
      }
      if (zoom) {
        this.run('zoom_hotkey', values);
      }
      return this;
    },
    // Command names sent so far, over either carrier.
    sentCommands() {
      const overScheme = requests.map((r) => decodeURIComponent(r.url.replace('ipc://localhost/', '')));
      return [...overScheme, ...posted.map((text) => JSON.parse(text).cmd)];
    },
    eval(code) {
      return vm.runInContext(code, window);
    },
    get internals() {
      return window.__HALYX_INTERNALS__;
    },
  };
}

// Lets queued promise reactions run (fetch answers, body reads, re-sends).
export function settle() {
  return new Promise((resolve) => setImmediate(resolve));
}
