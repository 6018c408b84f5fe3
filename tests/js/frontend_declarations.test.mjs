// The declarations (frontend/quarnel.d.ts) and the module (frontend/quarnel.js) name the same
// things: every namespace member, class method and top-level export on one side exists on the
// other.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import * as quarnel from '../../frontend/quarnel.js';

const declarations = readFileSync(new URL('../../frontend/quarnel.d.ts', import.meta.url), 'utf8');

// The text of `export namespace <name> { ... }`, braces balanced.
function namespaceBlock(name) {
  const start = declarations.indexOf(`export namespace ${name} {`);
  assert.notEqual(start, -1, `quarnel.d.ts has no namespace ${name}`);
  let depth = 0;
  for (let i = declarations.indexOf('{', start); i < declarations.length; ++i) {
    if (declarations[i] === '{') depth += 1;
    if (declarations[i] === '}' && --depth === 0) return declarations.slice(start, i + 1);
  }
  throw new Error(`namespace ${name} is not closed`);
}

// Names declared at the namespace's own level: functions, constants and classes.
function declaredValues(block) {
  const names = new Set();
  let depth = 0;
  for (const line of block.split('\n').slice(1)) {
    if (depth === 0) {
      const match = /^\s*(?:function|const|class|abstract class)\s+(\w+)/.exec(line);
      if (match) names.add(match[1]);
    }
    for (const c of line) {
      if (c === '{') depth += 1;
      if (c === '}') depth -= 1;
    }
  }
  return names;
}

// Methods declared in a class (or in the interface merged into it) of a namespace.
function declaredMethods(block, name) {
  const methods = new Set();
  for (const kind of ['class', 'interface']) {
    const start = block.search(new RegExp(`\\b${kind} ${name}\\b[^{]*\\{`));
    if (start === -1) continue;
    const body = block.slice(block.indexOf('{', start) + 1);
    const end = body.search(/\n  \}/);
    for (const match of body.slice(0, end).matchAll(/^\s*(?:static\s+)?(\w+)\(/gm)) {
      methods.add(match[1]);
    }
  }
  return methods;
}

function methodsOf(Class) {
  const names = new Set(Object.getOwnPropertyNames(Class).filter((n) => !['length', 'name', 'prototype'].includes(n)));
  for (let proto = Class.prototype; proto && proto !== Object.prototype; proto = Object.getPrototypeOf(proto)) {
    for (const name of Object.getOwnPropertyNames(proto)) if (name !== 'constructor') names.add(name);
  }
  return names;
}

const sorted = (set) => [...set].sort();

test('every namespace declares exactly what the module exports', () => {
  for (const name of ['app', 'path', 'event', 'window', 'webview', 'resources', 'menu']) {
    const declared = declaredValues(namespaceBlock(name));
    const exported = new Set(Object.keys(quarnel[name]));
    assert.deepEqual(sorted(declared), sorted(exported), `namespace ${name}`);
  }
});

test('the menu classes declare the methods they have', () => {
  const block = namespaceBlock('menu');
  const inherited = new Set(['close', 'toJSON']); // declared once, on MenuObject
  for (const name of ['Menu', 'Submenu', 'MenuItem', 'CheckMenuItem', 'IconMenuItem', 'PredefinedMenuItem']) {
    const declared = declaredMethods(block, name);
    if (['Menu', 'Submenu'].includes(name)) declaredMethods(block, 'Container').forEach((m) => declared.add(m));
    inherited.forEach((m) => declared.add(m));
    assert.deepEqual(sorted(declared), sorted(methodsOf(quarnel.menu[name])), `menu.${name}`);
  }
});

test('every top-level export is declared', () => {
  for (const name of Object.keys(quarnel)) {
    assert.match(declarations, new RegExp(`export (?:declare )?(?:function|class|const|namespace) ${name}\\b`), name);
  }
});
