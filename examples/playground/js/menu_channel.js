// One channel for every menu the playground builds: the menus panel hands it to the menu
// classes, and each activation (the chosen item's id) reaches every subscriber as
// { message, index }, in the order the activations were sent.
import { Channel } from "../quarnel/quarnel.js";

const subscribers = new Set();
let channel = null;

// The channel, opened on first use.
export function menuChannel() {
  channel ??= new Channel((message, index) =>
    subscribers.forEach((subscriber) => subscriber({ message, index })));
  return channel;
}

export function onMenuActivation(subscriber) {
  subscribers.add(subscriber);
}
