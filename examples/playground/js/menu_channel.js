// One channel for every menu the playground builds: the menus panel hands its reference to the
// menu commands, and each activation (the chosen item's id) reaches every subscriber as
// { message, index }.
import { openChannel } from "./bridge.js";

const subscribers = new Set();
let reference = null;

// The channel reference ("__CHANNEL__:<id>"), opened on first use.
export function menuChannel() {
  reference ??= openChannel((value) => subscribers.forEach((subscriber) => subscriber(value)));
  return reference;
}

export function onMenuActivation(subscriber) {
  subscribers.add(subscriber);
}
