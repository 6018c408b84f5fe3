// Path arithmetic: a few worked examples, then a form to try any path command.
import { path } from "../../quarnel/quarnel.js";
import { attempt } from "../bridge.js";
import { el, resultBox, setResult, show } from "../dom.js";

export const id = "paths";
export const title = "Paths";
export const blurb = "path.join(), normalize(), … — pure text arithmetic with \"/\"; nothing touches the disk.";

// [function name, its arguments]
const examples = [
  ["join", ["a", "", "b"]],
  ["normalize", ["a/./b/../c/"]],
  ["resolve", ["x", "/tmp", "y"]],
  ["dirname", ["/usr/lib/file.so"]],
  ["basename", ["dir/file.txt", ".txt"]],
  ["extname", ["archive.tar.gz"]],
  ["isAbsolute", ["relative/path"]],
  ["resolveDirectory", [path.BaseDirectory.Home]],
];

// Which inputs each function reads, in the order it takes them ("paths" spreads).
const commands = {
  normalize: ["path"],
  join: ["paths"],
  resolve: ["paths"],
  dirname: ["path"],
  basename: ["path", "ext"],
  extname: ["path"],
  isAbsolute: ["path"],
  resolveDirectory: ["directory", "path"],
};

const directories = [
  "audio", "cache", "config", "data", "local data", "document", "download", "picture",
  "public", "video", "resource", "temp", "app config", "app data", "app local data",
  "app cache", "app log", "desktop", "executable", "font", "home", "runtime", "template",
];

function argumentsText(args) {
  return args.map((value) => JSON.stringify(value)).join(", ");
}

function exampleTable(rows) {
  return el(
    "table",
    { class: "calls" },
    el("colgroup", {}, el("col", { style: "width: 58%" }), el("col")),
    el("tr", {}, el("th", {}, "call"), el("th", {}, "result")),
    rows.map(([command, args, value]) =>
      el("tr", {}, el("td", {}, `path.${command}(${argumentsText(args)})`), el("td", {}, show(value))),
    ),
  );
}

function tryForm() {
  const command = el("select", { "aria-label": "command" },
    Object.keys(commands).map((name) => el("option", { value: name }, name)));
  const input = el("input", { type: "text", value: "docs/../src/./main.cpp", "aria-label": "path" });
  const paths = el("textarea", { rows: 2, "aria-label": "paths, one per line" }, "/home\nuser/notes.md");
  const ext = el("input", { type: "text", placeholder: "ext (optional), e.g. .cpp", "aria-label": "ext" });
  const directory = el("select", { "aria-label": "directory" },
    directories.map((name, i) => el("option", { value: i + 1 }, `${i + 1} ${name}`)));
  directory.value = "21";
  const output = resultBox();
  const rows = {
    path: el("div", { class: "row" }, el("label", {}, "path"), input),
    paths: el("div", { class: "row" }, el("label", {}, "paths (one per line)"), paths),
    ext: el("div", { class: "row" }, el("label", {}, "ext"), ext),
    directory: el("div", { class: "row" }, el("label", {}, "directory"), directory),
  };

  // The arguments in the function's order; an empty optional one is left out (null).
  const argumentsFor = (name) =>
    commands[name].flatMap((key) => {
      if (key === "path") return [name === "resolveDirectory" && input.value === "" ? null : input.value];
      if (key === "paths") return paths.value === "" ? [] : paths.value.split("\n");
      if (key === "ext") return [ext.value === "" ? null : ext.value];
      return [Number(directory.value)];
    });

  const run = async () => {
    const name = command.value;
    for (const [key, row] of Object.entries(rows)) row.hidden = !commands[name].includes(key);
    setResult(output, await attempt(path[name](...argumentsFor(name))));
  };
  for (const field of [command, input, paths, ext, directory]) field.addEventListener("input", run);

  const form = el("div", { class: "form" },
    el("div", { class: "row" }, el("label", {}, "try"), command),
    Object.values(rows), output);
  return { form, run };
}

export async function start(body) {
  const values = await Promise.all(examples.map(([name, args]) => path[name](...args)));
  const { form, run } = tryForm();
  body.append(exampleTable(examples.map(([command, args], i) => [command, args, values[i]])), form);
  await run();
}
