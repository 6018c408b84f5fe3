// Path arithmetic: a few worked examples, then a form to try any path command.
import { attempt, call } from "../bridge.js";
import { el, resultBox, setResult, show } from "../dom.js";

export const id = "paths";
export const title = "Paths";
export const blurb = "plugin:path|… — pure text arithmetic with \"/\"; nothing touches the disk.";

const examples = [
  ["join", { paths: ["a", "", "b"] }],
  ["normalize", { path: "a/./b/../c/" }],
  ["resolve", { paths: ["x", "/tmp", "y"] }],
  ["dirname", { path: "/usr/lib/file.so" }],
  ["basename", { path: "dir/file.txt", ext: ".txt" }],
  ["extname", { path: "archive.tar.gz" }],
  ["is_absolute", { path: "relative/path" }],
  ["resolve_directory", { directory: 21 }],
];

// Which inputs each command reads.
const commands = {
  normalize: ["path"],
  join: ["paths"],
  resolve: ["paths"],
  dirname: ["path"],
  basename: ["path", "ext"],
  extname: ["path"],
  is_absolute: ["path"],
  resolve_directory: ["directory", "path"],
};

const directories = [
  "audio", "cache", "config", "data", "local data", "document", "download", "picture",
  "public", "video", "resource", "temp", "app config", "app data", "app local data",
  "app cache", "app log", "desktop", "executable", "font", "home", "runtime", "template",
];

function argumentsText(args) {
  return Object.values(args).map((value) => JSON.stringify(value)).join(", ");
}

function exampleTable(rows) {
  return el(
    "table",
    { class: "calls" },
    el("colgroup", {}, el("col", { style: "width: 58%" }), el("col")),
    el("tr", {}, el("th", {}, "call"), el("th", {}, "result")),
    rows.map(([command, args, value]) =>
      el("tr", {}, el("td", {}, `${command}(${argumentsText(args)})`), el("td", {}, show(value))),
    ),
  );
}

function tryForm() {
  const command = el("select", { "aria-label": "command" },
    Object.keys(commands).map((name) => el("option", { value: name }, name)));
  const path = el("input", { type: "text", value: "docs/../src/./main.cpp", "aria-label": "path" });
  const paths = el("textarea", { rows: 2, "aria-label": "paths, one per line" }, "/home\nuser/notes.md");
  const ext = el("input", { type: "text", placeholder: "ext (optional), e.g. .cpp", "aria-label": "ext" });
  const directory = el("select", { "aria-label": "directory" },
    directories.map((name, i) => el("option", { value: i + 1 }, `${i + 1} ${name}`)));
  directory.value = "21";
  const output = resultBox();
  const rows = {
    path: el("div", { class: "row" }, el("label", {}, "path"), path),
    paths: el("div", { class: "row" }, el("label", {}, "paths (one per line)"), paths),
    ext: el("div", { class: "row" }, el("label", {}, "ext"), ext),
    directory: el("div", { class: "row" }, el("label", {}, "directory"), directory),
  };

  const argumentsFor = (name) => {
    const args = {};
    for (const key of commands[name]) {
      if (key === "path" && path.value !== "") args.path = path.value;
      if (key === "paths") args.paths = paths.value === "" ? [] : paths.value.split("\n");
      if (key === "ext" && ext.value !== "") args.ext = ext.value;
      if (key === "directory") args.directory = Number(directory.value);
    }
    if (commands[name].includes("path") && name !== "resolve_directory" && !("path" in args)) {
      args.path = "";
    }
    return args;
  };

  const run = async () => {
    const name = command.value;
    for (const [key, row] of Object.entries(rows)) row.hidden = !commands[name].includes(key);
    setResult(output, await attempt(call(`path|${name}`, argumentsFor(name))));
  };
  for (const input of [command, path, paths, ext, directory]) input.addEventListener("input", run);

  const form = el("div", { class: "form" },
    el("div", { class: "row" }, el("label", {}, "try"), command),
    Object.values(rows), output);
  return { form, run };
}

export async function start(body) {
  const values = await Promise.all(examples.map(([command, args]) => call(`path|${command}`, args)));
  const { form, run } = tryForm();
  body.append(exampleTable(examples.map(([command, args], i) => [command, args, values[i]])), form);
  await run();
}
