// plugin:resources — native objects the page holds by resource id.
import { call } from "./core.js";

// Releases the object behind `rid`; later calls with that id fail with InvalidResourceError.
export const close = (rid) => call("resources", "close", { rid });

// The base of the classes that hold a native object by its resource id.
export class Resource {
  constructor(rid) {
    this.rid = rid;
  }

  close() {
    return close(this.rid);
  }
}
