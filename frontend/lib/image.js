// plugin:image — RGBA images held by the native side (menu icons, for instance).
import { call } from "./core.js";
import { Resource } from "./resources.js";

const bytesOf = (value) => (value instanceof Uint8Array ? value : Array.from(value));

export class Image extends Resource {
  // A new image from RGBA pixels (four bytes per pixel, row by row): an array of numbers, a
  // Uint8Array, or the Uint8ClampedArray of a canvas' ImageData.
  static async new(rgba, width, height) {
    return new Image(await call("image", "new", { rgba: bytesOf(rgba), width, height }));
  }

  // Encoded images (PNG, ICO) are refused by this program: both reject with UnsupportedError.
  static async fromBytes(bytes) {
    return new Image(await call("image", "from_bytes", { bytes: bytesOf(bytes) }));
  }

  static async fromPath(path) {
    return new Image(await call("image", "from_path", { path }));
  }

  // The bytes, exactly as given.
  async rgba() {
    return new Uint8Array(await call("image", "rgba", { rid: this.rid }));
  }

  size() {
    return call("image", "size", { rid: this.rid });
  }

  // An image stands for its resource id where a command takes an image value (a menu icon).
  toJSON() {
    return this.rid;
  }
}
