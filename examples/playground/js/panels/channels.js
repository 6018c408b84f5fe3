// The menu channel as the page sees it: every value carries the index it was sent with. Values
// of 8192 bytes of JSON or more are fetched by the bridge first, so a smaller value sent later
// can arrive before them; the module's Channel hands them over in the order of sending.
import { menu } from "../../quarnel/quarnel.js";
import { el, logList } from "../dom.js";
import { menuChannel, onMenuActivation } from "../menu_channel.js";

export const id = "channels";
export const title = "Channels";
export const blurb = "Menu item ids arrive on a Channel; large ones are fetched over the scheme.";

const longId = `long-${"x".repeat(8995)}`;
const fetchedFrom = 8192; // bytes of JSON from which a value is fetched rather than sent inline

function describe({ message, index }) {
  const json = JSON.stringify(message);
  if (json.length < fetchedFrom) return `{ index: ${index}, message: ${json} }`;
  return `{ index: ${index}, message: "${message.slice(0, 12)}…" } — ${message.length} characters, fetched`;
}

export async function start(body) {
  const channel = menuChannel();
  const open = el("button", { class: "secondary" }, "Open the channel menu");
  const log = logList("nothing has arrived yet");
  body.append(
    el("dl", { class: "facts" }, el("dt", {}, "channel"), el("dd", { "data-channel": true }, channel.toJSON())),
    el("div", { class: "buttons" }, open),
    log,
  );
  onMenuActivation((value) => log.add(describe(value)));

  const demo = await menu.Menu.new({
    action: channel,
    items: [
      { id: "short", text: "Send a short id", action: channel },
      { id: longId, text: `Send a ${longId.length}-character id`, action: channel },
    ],
  });
  open.addEventListener("click", (event) =>
    demo.popup({ x: event.clientX, y: event.clientY })
      .catch((error) => log.add(`popup failed: ${error.message}`)));
}
