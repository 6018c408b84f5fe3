// Images held by the native side: RGBA pixels drawn on a canvas go in, their size and bytes come
// back. Encoded images (PNG files, bytes) are not accepted by this build; the panel shows why.
import { Image } from "../../quarnel/quarnel.js";
import { attempt } from "../bridge.js";
import { el, fillFacts, resultBox, setResult } from "../dom.js";

export const id = "images";
export const title = "Images";
export const blurb = "Image.new(), size(), rgba(), close(); Image.fromBytes(), fromPath().";

const side = 32;

function drawIcon(canvas) {
  const context = canvas.getContext("2d");
  const gradient = context.createLinearGradient(0, 0, side, side);
  gradient.addColorStop(0, "#4c6ef5");
  gradient.addColorStop(1, "#15aabf");
  context.fillStyle = gradient;
  context.beginPath();
  context.roundRect(1, 1, side - 2, side - 2, 7);
  context.fill();
  context.fillStyle = "#fff";
  context.beginPath();
  context.arc(side / 2, side / 2, 7, 0, 2 * Math.PI);
  context.fill();
  return context.getImageData(0, 0, side, side).data;
}

const pngBytes = (canvas) =>
  new Promise((resolve) => canvas.toBlob(resolve, "image/png"))
    .then((blob) => blob.arrayBuffer())
    .then((buffer) => new Uint8Array(buffer));

const equalBytes = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);

export async function start(body) {
  const canvas = el("canvas", { width: side, height: side });
  const facts = el("dl", { class: "facts" });
  const close = el("button", { class: "secondary" }, "Close the image");
  const fromPath = el("input", { type: "text", value: "/usr/share/pixmaps/debian-logo.png", "aria-label": "image path" });
  const load = el("button", { class: "secondary" }, "Image.fromPath");
  const loadBytes = el("button", { class: "secondary" }, "Image.fromBytes (this PNG)");
  const encoded = resultBox();
  const afterClose = resultBox();
  body.append(
    el("div", { class: "image-row" }, canvas, facts),
    el("div", { class: "buttons" }, close), afterClose,
    el("div", { class: "form" },
      el("label", {}, "Encoded images (PNG, ICO) are refused by this build:"),
      el("div", { class: "row" }, fromPath),
      el("div", { class: "row" }, load, loadBytes)),
    encoded,
  );

  const pixels = Array.from(drawIcon(canvas));
  const image = await Image.new(pixels, side, side);
  const [size, rgba] = await Promise.all([image.size(), image.rgba()]);
  const back = Array.from(rgba);
  fillFacts(facts, [
    ["resource id", String(image.rid)],
    ["size", size],
    ["bytes sent", String(pixels.length)],
    ["bytes back", `${back.length}, ${equalBytes(back, pixels) ? "identical" : "DIFFERENT"}`],
  ]);
  if (!equalBytes(back, pixels)) throw "image.rgba() did not give back the bytes given";

  close.addEventListener("click", async () => {
    const closed = await attempt(image.close());
    if (!closed.ok) return setResult(afterClose, closed);
    const sizeAfter = await attempt(image.size());
    setResult(afterClose, sizeAfter.ok
      ? { ok: true, text: `closed, yet size still answers ${JSON.stringify(sizeAfter.value)}` }
      : { ok: true, text: `closed; size now answers: ${sizeAfter.error}` });
    close.disabled = true;
  });
  const showEncoded = async (promise) => {
    const outcome = await attempt(promise);
    setResult(encoded, outcome.ok ? outcome : { ok: false, error: `${outcome.name}: ${outcome.error}` });
  };
  load.addEventListener("click", () => showEncoded(Image.fromPath(fromPath.value)));
  loadBytes.addEventListener("click", async () => showEncoded(Image.fromBytes(await pngBytes(canvas))));
  await showEncoded(Image.fromPath(fromPath.value));
}
