// The web view's per-call scripts for one document (src/platform/gtk/scripts/ticket_delivery.js
// and in_document.js) as the native side fills them, run in a fake top frame after the
// document-start scripts: a ticket or a script meant for one document's origin reaches only a
// document of that origin, whatever the origin's text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import vm from 'node:vm';
import { callScript, fillScriptSlots, readScript } from './script_slots.mjs';

const TICKET_FUNCTION = '__QUARNEL_CHANNEL_TICKET__';
const DOCUMENT_ORIGIN = '__QUARNEL_DOCUMENT_ORIGIN__';
const KEY = '0123456789abcdef0123456789abcdef';
const TICKET = 'aaaaaaaabbbbbbbbccccccccdddddddd';

function createTopFrame(origin) {
  const posted = [];
  const context = vm.createContext({
    origin,
    console: { error: () => {} },
    webkit: { messageHandlers: { ipc: { postMessage: (message) => posted.push(message) } } },
    addEventListener: () => {},
  });
  vm.runInContext('window = globalThis;', context);
  vm.runInContext(
    fillScriptSlots(readScript('platform/gtk/scripts/document_origin.js'), { DOCUMENT_ORIGIN }),
    context,
  );
  vm.runInContext(
    fillScriptSlots(readScript('platform/gtk/scripts/ticketed_channel.js'), {
      HANDLER: JSON.stringify('ipc'),
      TICKET_FUNCTION,
      REQUEST_KEY: JSON.stringify(KEY),
    }),
    context,
  );
  return { posted, run: (code) => vm.runInContext(code, context) };
}

const ticketDelivery = (ticket, origin) =>
  callScript('platform/gtk/scripts/ticket_delivery.js', {
    TICKET_FUNCTION,
    TICKET: JSON.stringify(ticket),
    ORIGIN: JSON.stringify(origin),
  });

const inDocument = (origin, script) =>
  callScript('platform/gtk/scripts/in_document.js', {
    DOCUMENT_ORIGIN,
    ORIGIN: JSON.stringify(origin),
    SCRIPT: script,
  });

// Origins as the native side may name them, hostile text included.
const ORIGINS = [
  'http://127.0.0.1:47613',
  'null',
  'https://evil.test',
  '"); window.hijacked = true; ("',
  "'\\\n\u2028 ORIGIN SCRIPT",
];

test('a ticket goes only to a document of the origin it names', () => {
  for (const own of ORIGINS) {
    for (const named of ORIGINS) {
      const page = createTopFrame(own);
      page.run("webkit.messageHandlers.ipc.postMessage('held')");
      page.run(ticketDelivery(TICKET, named));
      const sent = own === named ? [{ wantsTicket: KEY }, TICKET + 'held'] : [{ wantsTicket: KEY }];
      assert.deepEqual(JSON.parse(JSON.stringify(page.posted)), sent, `${own} / ${named}`);
      assert.equal(page.run('window.hijacked'), undefined);
    }
  }
});

test('a ticket hand-over into a document without the channel does nothing', () => {
  const context = vm.createContext({});
  vm.runInContext('window = globalThis;', context);
  assert.equal(vm.runInContext(ticketDelivery(TICKET, 'null'), context), false);
});

test('a script for one origin runs only in a document of that origin', () => {
  for (const own of ORIGINS) {
    for (const named of ORIGINS) {
      const page = createTopFrame(own);
      page.run('globalThis.ran = 0;');
      page.run(inDocument(named, 'ran += 1; // a comment on the last line'));
      assert.equal(page.run('ran'), own === named ? 1 : 0, `${own} / ${named}`);
      assert.equal(page.run('window.hijacked'), undefined);
    }
  }
});

test('the script keeps slot names and its own text as it is', () => {
  const page = createTopFrame('null');
  page.run(inDocument('null', "globalThis.text = 'SCRIPT ORIGIN DOCUMENT_ORIGIN';"));
  assert.equal(page.run('text'), 'SCRIPT ORIGIN DOCUMENT_ORIGIN');
});
