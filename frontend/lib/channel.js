// A channel: the page end of a stream of values that a command sends over time (menu items send
// their id on activation). Values carry the index they were sent with; a large value is fetched
// by the bridge before it arrives, so a smaller one sent later can overtake it. The channel holds
// early arrivals back and hands values to `onmessage(value, index)` strictly in the order they
// were sent.
import { transformCallback, unregisterCallback } from "./core.js";

export class Channel {
  #next = 0; // index of the next value to hand over
  #early = new Map(); // index -> value that arrived before its turn
  #end = null; // number of values sent, once the end has been announced
  #handler;

  constructor(onmessage = () => {}) {
    this.#handler = onmessage;
    this.id = transformCallback((envelope) => this.#arrive(envelope));
  }

  get onmessage() {
    return this.#handler;
  }

  set onmessage(handler) {
    this.#handler = handler;
  }

  // Called once when the native side lets go of the channel and every value was handed over.
  onend = () => {};

  // How many values arrived before their turn and wait for an earlier one.
  get waiting() {
    return this.#early.size;
  }

  // The reference a command takes: "__CHANNEL__:<callback id>". JSON.stringify uses it, so a
  // Channel can stand wherever a command expects its reference.
  toJSON() {
    return `__CHANNEL__:${this.id}`;
  }

  toString() {
    return this.toJSON();
  }

  #arrive({ message, index, end }) {
    if (end) {
      this.#end = index;
    } else if (index >= this.#next) {
      this.#early.set(index, message);
    }
    while (this.#early.has(this.#next)) {
      const index = this.#next;
      const value = this.#early.get(index);
      this.#early.delete(index);
      this.#next += 1;
      this.#handler(value, index);
    }
    if (this.#end !== null && this.#next >= this.#end) {
      unregisterCallback(this.id);
      this.onend();
    }
  }
}
