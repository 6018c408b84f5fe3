// The native side's filling of a per-call script's slots (src/base/text/script_slots.h), for
// running those scripts as the page gets them: the file's text after its opening comment lines,
// each slot (a whole identifier) replaced in one pass by its text.
import { readFileSync } from 'node:fs';

export function readScript(path) {
  return readFileSync(new URL(`../../src/${path}`, import.meta.url), 'utf8');
}

export function scriptBody(text) {
  return text.replace(/^(\/\/[^\n]*(\n|$))+/, '').replace(/\n$/, '');
}

export function fillScriptSlots(text, slots) {
  return text.replace(/[A-Za-z0-9_$]+/g, (word) => (Object.hasOwn(slots, word) ? slots[word] : word));
}

// A per-call script as the page gets it: src/<path>, without its opening comments, filled.
export function callScript(path, slots) {
  return fillScriptSlots(scriptBody(readScript(path)), slots);
}

export const quoted = (name) => `'${name}'`;
