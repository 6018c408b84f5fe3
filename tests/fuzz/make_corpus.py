#!/usr/bin/env python3
"""Writes the hand-made seed inputs of the fuzzers into tests/fuzz/corpus/<target>/.

The fuzzers split their input with libFuzzer's FuzzedDataProvider: integers and flags are taken
from the end of the input, strings and the remaining bytes from the front. `Input` below builds
inputs the same way, in the order in which each fuzzer consumes them, so a seed written here is
read by its fuzzer as the request, message or value it describes. Run it after changing the input
layout of a fuzzer; files that fuzzing added to a corpus folder are left alone.
"""
import json
import pathlib

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"
KEY = "0123456789abcdefghij"
ORIGIN = "https://app.quarnel.test"


class Input:
    """One fuzz input, written in the fuzzer's order of consumption."""

    def __init__(self):
        self.front = bytearray()
        self.back = bytearray()  # in consumption order; stored reversed at the end
        self.rest = b""

    def byte(self, value):
        self.back.append(value & 0xFF)
        return self

    def flag(self, value):
        return self.byte(1 if value else 0)

    def integer(self, value, size):
        for shift in range(8 * (size - 1), -1, -8):  # most significant byte first
            self.byte(value >> shift)
        return self

    def string(self, text):
        """A ConsumeRandomLengthString: backslashes doubled, ended by a backslash pair."""
        data = text.encode() if isinstance(text, str) else text
        self.front += data.replace(b"\\", b"\\\\") + b"\\;"
        return self

    def remaining(self, data):
        self.rest = data.encode() if isinstance(data, str) else data
        return self

    def bytes(self):
        return bytes(self.front) + self.rest + bytes(reversed(self.back))


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data.bytes() if isinstance(data, Input) else data)


# ---- scheme_request -----------------------------------------------------------------------
# selector (scheme, method, body past the bound), [method text], address, absolute flag, six
# header forms (each: 0 absent, 1 usual value, 3 fuzzed text), extra header count, extras, body.
USUAL, ABSENT, TEXT = 1, 0, 3


def scheme_request(method="POST", address="", absolute=False, forms=(1, 1, 1, 1, 1, 0),
                   texts=None, extras=(), body="", asset=False, past_the_bound=False):
    methods = {"OPTIONS": 0, "GET": 1, "POST": 3}
    selector = methods.get(method, 2) | (0 if asset else 8) | (0x40 if past_the_bound else 0)
    data = Input().byte(selector)
    if selector % 8 == 2:
        data.string(method)
    data.string(address).flag(absolute)
    texts = dict(texts or {})
    for index, form in enumerate(forms):
        data.byte(form)
        if form == TEXT:
            data.string(texts[index])
    data.byte(len(extras))
    for name, value in extras:
        data.string(name).string(value)
    return data.remaining(body)


def write_scheme(name, data):
    """scheme_request and scheme_reader read the same input layout (support/scheme_input.h)."""
    for target in ("scheme_request", "scheme_reader"):
        write(target, name, data)


def json_body(value):
    return json.dumps(value, separators=(",", ":"))


write_scheme("path_join",
      scheme_request(address="plugin%3Apath%7Cjoin", body=json_body({"paths": ["a", "../b"]})))
write_scheme("preflight", scheme_request(method="OPTIONS", forms=(0,) * 6))
write_scheme("inner_size", scheme_request(address="plugin%3Awindow%7Cinner_size"))
write_scheme("bytes_body",
      scheme_request(address="plugin%3Aimage%7Cnew", forms=(3, 1, 1, 1, 1, 0),
                     texts={0: "application/octet-stream"}, body=b"\x00\x01\xfe\xff"))
write_scheme("listen",
      scheme_request(address="plugin%3Aevent%7Clisten",
                     body=json_body({"event": "halyx://resize",
                                     "target": {"kind": "Window", "label": "main"},
                                     "handler": 7})))
MENU_ITEMS = [
    {"text": "&Open", "accelerator": "CmdOrCtrl+O"},
    {"item": "Separator"},
    {"text": "Checked", "checked": True},
    {"text": "More", "items": [{"item": {"About": {"name": "Q"}}}]},
]
write_scheme("menu_new",
      scheme_request(address="plugin%3Amenu%7Cnew",
                     body=json_body({"kind": "Menu", "handler": "__CHANNEL__:5",
                                     "options": {"items": MENU_ITEMS}})))
write_scheme("channel_fetch",
      scheme_request(address="plugin%3A__HALYX_CHANNEL__%7Cfetch", forms=(1, 1, 1, 1, 1, 1)))
write_scheme("wrong_key",
      scheme_request(address="plugin%3Apath%7Cnormalize", forms=(1, 3, 1, 1, 1, 0),
                     texts={1: "not-the-key"}, body=json_body({"path": "a/./b"})))
# A call whose body the engine's reader stopped reading at the bound, with the right key and with
# a wrong one (withheld, as every wrong-key call).
write_scheme("body_past_the_bound",
      scheme_request(address="plugin%3Apath%7Cjoin", past_the_bound=True,
                     body=json_body({"paths": ["a", "b"]})))
write_scheme("body_past_the_bound_wrong_key",
      scheme_request(address="plugin%3Apath%7Cjoin", past_the_bound=True, forms=(1, 3, 1, 1, 1, 0),
                     texts={1: "not-the-key"}))
write_scheme("wrong_method",
      scheme_request(method="GET", address="plugin%3Apath%7Cjoin"))
write_scheme("asset",
      scheme_request(method="GET", address="halyx://localhost/index.html", absolute=True,
                     forms=(0,) * 6, asset=True))
write_scheme("content_type_params",
      scheme_request(address="plugin%3Aapp%7Cversion", forms=(3, 1, 3, 3, 1, 0),
                     texts={0: 'application/json; charset="utf-8"', 2: "https://other.example",
                            3: "+4294967295"},
                     extras=(("X-Extra", "1"),)))


# ---- channel_message, channel_reader -------------------------------------------------------
# channel_message: flags (bit 0: a page address follows), [page address], message text.
# channel_reader: the ticket form (0: the showing document's ticket in front), message text.
def message(cmd, payload, page=None, key=KEY, **extra):
    data = Input().flag(page is not None)
    if page is not None:
        data.string(page)
    body = {"cmd": cmd, "callback": 11, "error": 12, "payload": payload,
            "__HALYX_INVOKE_KEY__": key}
    body.update(extra)
    return data.remaining(json_body(body))


write("channel_message", "path_join", message("plugin:path|join", {"paths": ["a", "b"]}))
write("channel_message", "with_options",
      message("plugin:window|title", {}, options={"headers": {"X-A": "b"},
                                                  "customProtocolIpcBlocked": True}))
write("channel_message", "emit",
      message("plugin:event|emit", {"event": "my-event", "payload": {"n": [1, 2.5, None]}}))
write("channel_message", "other_page",
      message("plugin:app|version", {}, page="https://elsewhere.example/page"))
write("channel_message", "menu_items",
      message("plugin:menu|new", {"kind": "Submenu", "handler": "__CHANNEL__:4",
                                  "options": {"text": "File", "items": [
          {"text": "Quit", "accelerator": "Ctrl+Q", "handler": "__CHANNEL__:3"}]}}))
write("channel_message", "not_json", Input().flag(False).remaining("{\"cmd\": "))
# The documents' tickets as support/reader_dispatcher.h's counting source makes them.
TICKETS = ["%02x" % n + "0" * 30 for n in (3, 2, 1)]  # the showing one's first
write("channel_reader", "no_ticket", Input().byte(3).remaining(json_body({"cmd": "x"})))
write("channel_reader", "replaced_document",
      Input().byte(3).remaining(TICKETS[1] + json_body({
          "cmd": "plugin:app|version", "callback": 1, "error": 2, "payload": {},
          "__HALYX_INVOKE_KEY__": KEY})))
write("channel_reader", "wrong_key",
      Input().byte(0).remaining(json_body({"cmd": "plugin:app|version", "callback": 1, "error": 2,
                                           "payload": {}, "__HALYX_INVOKE_KEY__": "nope"})))
write("channel_reader", "not_json", Input().byte(0).remaining("{\"cmd\": "))
write("channel_message", "missing_member",
      Input().flag(False).remaining(json_body({"cmd": "plugin:path|join", "callback": 1})))


# ---- url / url_pattern ------------------------------------------------------------------------
def with_base(base, text):
    data = Input().flag(base is not None)
    if base is not None:
        data.string(base)
    return data.remaining(text)


for name, base, text in [
    ("https", None, "https://user:pw@Example.COM:443/a/../b/./c?q=1#frag"),
    ("relative", "https://app.quarnel.test/dir/page.html", "../x/y?z#w"),
    ("ipv6", None, "http://[::ffff:192.168.0.1]:8080/"),
    ("ipv4_numbers", None, "http://0x7f.1/%7e"),
    ("idna", None, "https://\u00e9xample.\u4f8b/\u00fc"),
    ("file", "file:///C:/dir/file", "..\\..\\other"),
    ("opaque", None, "mailto:someone@example.com?subject=hi "),
    ("custom_host", None, "halyx://localhost/index.html"),
    ("spaces_tabs", None, " \thttp://a\n.b/\tc "),
]:
    write("url", name, with_base(base, text))


def pattern(base, text, address):
    data = Input().flag(base is not None)
    if base is not None:
        data.string(base)
    return data.string(text).remaining(address)


for name, base, text, address in [
    ("origin", None, "https://app.quarnel.test", "https://app.quarnel.test/x"),
    ("wildcard_host", None, "https://*.example.com/*", "https://a.b.example.com/path"),
    ("named_groups", None, "http{s}?://:host.test/:id(\\d+)", "https://x.test/42"),
    ("relative", "https://app.quarnel.test/", "/api/*?*#*", "https://app.quarnel.test/api/v1?a#b"),
    ("port", None, "http://localhost:*", "http://localhost:8080/"),
]:
    write("url_pattern", name, pattern(base, text, address))


# ---- accelerator ------------------------------------------------------------------------------
for name, text in [
    ("cmd_or_ctrl", "CmdOrCtrl+Shift+Z"),
    ("spaced", " cmd + k "),
    ("function", "Alt+F5"),
    ("numpad", "Control+NumpadAdd"),
    ("punctuation", "Super+`"),
    ("plus_key", "Ctrl++"),
    ("arrow", "Option+Up"),
]:
    write("accelerator", name, text.encode())


# ---- window_settings --------------------------------------------------------------------------
for name, record in [
    ("main", {"label": "main", "title": "Quarnel", "width": 800, "height": 600}),
    ("full", {"label": "w2", "url": "https://example.com/", "center": True, "x": 10.5, "y": -4,
              "minWidth": 200, "maxHeight": 900, "preventOverflow": {"width": 10, "height": 5},
              "theme": "dark", "titleBarStyle": "Overlay", "backgroundColor": "#112233cc",
              "trafficLightPosition": {"x": 1, "y": 2}, "windowEffects": {"effects": []},
              "dataStoreIdentifier": list(range(16)), "proxyUrl": "socks5://127.0.0.1:1080",
              "backgroundThrottling": "suspend", "scrollBarStyle": "fluentOverlay"}),
    ("hyphenated", {"drag-drop-enabled": False, "always-on-top": True,
                    "background-color": [1, 2, 3], "disable_input_accessory_view": True}),
    ("custom_scheme", {"url": "halyx://localhost/", "parent": "main", "devtools": None}),
]:
    write("window_settings", name, json.dumps(record).encode())
write("window_settings", "duplicate_key", b'{"title": "a", "title": "b"}')


# ---- path_commands ----------------------------------------------------------------------------
# selector (command index; bit 7: raw JSON body), home flag, [home], temp, resource flag,
# [resource], bundle id, then the structured arguments or the raw body.
COMMANDS = ["resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename",
            "is_absolute"]


def path_input(command, raw=None, home="/home/q", resource="/opt/q/res", path=None, paths=None,
               ext=None, directory=None):
    data = Input().byte(COMMANDS.index(command) | (0x80 if raw is not None else 0))
    data.flag(home is not None)
    if home is not None:
        data.string(home)
    data.string("/tmp")
    data.flag(resource is not None)
    if resource is not None:
        data.string(resource)
    data.string("com.quarnel.app")
    if raw is not None:
        return data.remaining(raw)

    def text(value):  # the string form of text_or_other: any choice from 2 to 7
        data.byte(2)
        data.string(value)

    data.flag(path is not None)
    if path is not None:
        text(path)
    data.flag(paths is not None)
    if paths is not None:
        data.byte(len(paths))
        for element in paths:
            text(element)
    data.flag(ext is not None)
    if ext is not None:
        text(ext)
    data.flag(directory is not None)
    if directory is not None:
        data.flag(True).byte(directory + 1)  # in the range -1..25
    return data


write("path_commands", "resolve_directory", path_input("resolve_directory", directory=14,
                                                       path="logs/../app.log"))
write("path_commands", "resource", path_input("resolve_directory", directory=11, path="/../x"))
write("path_commands", "resolve", path_input("resolve", paths=["a", "/b", "../c", "."]))
write("path_commands", "normalize", path_input("normalize", path="a//b/./../c/"))
write("path_commands", "join", path_input("join", paths=["a\\", "b", "..", ""]))
write("path_commands", "basename", path_input("basename", path="/x/y.tar.gz", ext=".gz"))
write("path_commands", "extname", path_input("extname", path=".hidden"))
write("path_commands", "raw_body", path_input("dirname", raw=json_body({"path": "/a/b/"})))


# ---- command_args -----------------------------------------------------------------------------
# selector (type index; bit 7: the JSON is the whole body), kind byte, JSON text.
ARG_TYPES = {"string": 0, "bool": 1, "u32": 2, "i32": 3, "u64": 4, "i64": 5, "double": 6,
             "strings": 7, "bytes": 8, "channel": 9, "image": 10, "kind": 11, "item_ref": 12,
             "icon": 13, "about": 14, "predefined": 15, "specs": 16, "options": 17,
             "position": 18, "spec": 19}


def arg_input(kind_name, value, menu_kind=0, whole_body=False):
    selector = ARG_TYPES[kind_name] | (0x80 if whole_body else 0)
    return Input().byte(selector).byte(menu_kind).remaining(
        value if isinstance(value, bytes) else json_body(value))


write("command_args", "string", arg_input("string", "text"))
write("command_args", "u32_too_large", arg_input("u32", 4294967296))
write("command_args", "double", arg_input("double", -1.5e308))
write("command_args", "bytes", arg_input("bytes", [0, 255, 256]))
write("command_args", "channel", arg_input("channel", "__CHANNEL__:+42"))
write("command_args", "image_pixels",
      arg_input("image", {"rgba": [255, 0, 0, 255] * 4, "width": 2, "height": 2}))
write("command_args", "image_short", arg_input("image", {"rgba": [1, 2, 3], "width": 4000000000,
                                                         "height": 2}))
write("command_args", "image_id", arg_input("image", 1))
write("command_args", "icon", arg_input("icon", "NSFolder"))
write("command_args", "about", arg_input("about", {"name": "Q", "authors": ["a", "b"], "icon": 1}))
write("command_args", "specs", arg_input("specs", [
    [4, "MenuItem"], {"item": "Copy", "text": "Copy it"}, {"item": {"About": None}},
    {"text": "C", "checked": False, "accelerator": "Shift+F1", "handler": "__CHANNEL__:9"},
    {"text": "Sub", "items": [[2, "Menu"], [3, "Submenu"]], "icon": "NSUser"},
    {"text": "Icon", "icon": 1, "id": "i"}, {"text": "&Plain && simple", "enabled": False}]))
write("command_args", "options_menu", arg_input("options", {"id": "m", "items": [{"text": "x"}]},
                                                menu_kind=0))
write("command_args", "options_predefined",
      arg_input("options", {"item": "Quit", "text": "Leave"}, menu_kind=2))
write("command_args", "position", arg_input("position", {"Logical": {"x": 1.5, "y": -2}}))
write("command_args", "whole_body_array", arg_input("strings", ["a"], whole_body=True))
write("command_args", "not_json", arg_input("string", b"\x00\x01not json"))


# ---- real traffic -----------------------------------------------------------------------------
# traffic.json: what the page scripts send for the real-window tests' calls
# (capture_traffic.mjs). Each scheme request becomes a seed of both scheme fuzzers (with the
# Origin header the engine adds), each channel text one of both channel fuzzers, and each body
# one of json_body and, for the event commands, of events.
TRAFFIC = json.loads((pathlib.Path(__file__).resolve().parent / "traffic.json").read_text())
HEADER_ORDER = ["content-type", "halyx-invoke-key", "origin", "halyx-callback", "halyx-error",
                "halyx-channel-id"]
USUAL_VALUES = {"content-type": "application/json", "halyx-invoke-key": KEY, "origin": ORIGIN,
                "halyx-callback": "1", "halyx-error": "2", "halyx-channel-id": "0"}


def seed_name(uri_or_text, index):
    command = uri_or_text.rsplit("/", 1)[-1].replace("%3A", ":").replace("%7C", "|")
    return "traffic_%02d_%s" % (index, command.split("|")[-1])


EVENT_COMMANDS = {"listen": 0, "unlisten": 1, "emit": 2, "emit_to": 3}
event_calls = []
for index, request in enumerate(TRAFFIC["scheme"]):
    headers = dict(request["headers"], origin=ORIGIN)
    forms, texts = [], {}
    for position, name in enumerate(HEADER_ORDER):
        if name not in headers:
            forms.append(ABSENT)
        elif headers[name] == USUAL_VALUES[name]:
            forms.append(USUAL)
        else:
            forms.append(TEXT)
            texts[position] = headers[name]
    name = seed_name(request["uri"], index)
    write_scheme(name, scheme_request(method=request["method"], address=request["uri"],
                                      absolute=True, forms=forms, texts=texts,
                                      body=request["body"]))
    command = name.split("_", 2)[2]
    image = "image%7Cnew" in request["uri"]
    write("json_body", name, bytes([1 if image else 0]) + request["body"].encode())
    if "event%7C" in request["uri"]:
        event_calls.append((EVENT_COMMANDS[command], request["body"]))
for index, text in enumerate(TRAFFIC["channel"]):
    name = seed_name(json.loads(text)["cmd"], index)
    write("channel_message", name, Input().flag(False).remaining(text))
    write("channel_reader", name, Input().byte(0).remaining(TICKETS[0] + text))


# ---- json_body --------------------------------------------------------------------------------
# An options byte (bits 0-1: the keys read as bytes, 1 for "rgba"; bits 2-3: the depth limit;
# bit 4 comments, bit 5 trailing commas, bit 6 invalid UTF-8), then the text.
for name, options, text in [
    ("bytes_and_beyond", 1, '{"rgba":[0,255,256,-1,1.0,1e2,"x",null],"width":1}'),
    ("bytes_then_not", 1, '{"rgba":[1,2,3],"rgba":"again","w":-0}'),
    ("not_then_bytes", 1, '{"rgba":{"a":[1]},"rgba":[4,5]}'),
    ("numbers", 0, '[-0,0,-1,18446744073709551615,18446744073709551616,-9223372036854775808,'
                   '-9223372036854775809,1.5e308,2e308,4.9e-324,1E+2,0.1e-1]'),
    ("whitespace", 1, ' \t\r\n{ "rgba" : [ 1 , 2 ] } \n'),
    ("nesting", 0, '[' * 128 + ']' * 128),
    ("too_deep", 0, '[' * 129 + ']' * 129),
    ("depth_one", 0b0101, '{"rgba":[1]}'),
    ("comments_commas", 0b110001, '{"rgba":[1,/* c */2,],// x\n"a":[3,]}'),
    ("invalid_utf8", 0b1000000, b'{"rgba":[1],"s":"\xff\xfe"}'),
    ("escapes", 2, '{"a":[7],"\\u0072gba":[8],"s":"\\ud83d\\ude00\\n"}'),
    ("empty_key", 3, '{"":[1,2],"":[]}'),
    ("nested_key", 1, '{"x":{"rgba":[1,2]},"rgba":[[1]]}'),
    ("huge_array", 1, '{"rgba":[' + ",".join(str(n % 256) for n in range(1500)) + "]}"),
    ("trailing", 1, '{"rgba":[1]} x'),
]:
    write("json_body", name, bytes([options]) + (text if isinstance(text, bytes) else text.encode()))


# ---- events -----------------------------------------------------------------------------------
# Calls: a selector (bits 0-1 listen, unlisten, emit, emit_to; bits 2-3 the web view) and a body.
def event_sequence(calls):
    data = Input()
    for selector, body in calls:
        data.byte(selector).string(body if isinstance(body, str) else json_body(body))
    return data


write("events", "traffic", event_sequence(event_calls))
write("events", "listen_and_emit", event_sequence([
    (0, {"event": "a:b", "target": {"kind": "Window", "label": "main"}, "handler": 1}),
    (4, {"event": "a:b", "target": {"kind": "AnyLabel", "label": "main"}, "handler": 2}),
    (0, {"event": "a:b", "target": {"kind": "App"}, "handler": 3}),
    (0, {"event": "a:b", "target": {"kind": "Any"}, "handler": 4}),
    (3, {"target": {"kind": "Webview", "label": "main"}, "event": "a:b", "payload": [1]}),
    (3, {"target": {"kind": "App"}, "event": "a:b"}),
    (2, {"event": "a:b", "payload": {"deep": [[[]]]}}),
    (1, {"event": "a:b", "eventId": 0}),
    (2, {"event": "a:b"}),
]))
write("events", "names", event_sequence([
    (0, {"event": "\u00e9v\u00e8nement-\u0661/\u2167_x", "target": {"kind": "Any"}, "handler": 1}),
    (2, {"event": "it's"}),
    (2, {"event": "a\u2028b"}),
    (8, {"event": "gone", "target": {"kind": "Any"}, "handler": 1}),
    (3, {"target": {"kind": "Tray", "label": "x"}, "event": "e"}),
    (3, {"target": {"kind": "Window"}, "event": "e"}),
]))


# ---- menus ------------------------------------------------------------------------------------
# Commands: an operation byte (op % 13: 0-1 new, 2 append, 3 prepend, 4 insert, 5 remove,
# 6 remove_at, 7 set_as_app_menu, 8 popup, 9 items, 10 get, 11 set_as_window_menu or (bit 7)
# create_default, 12 close), then its parts in the order menus_fuzzer.cpp reads them.
MENU_KINDS = {"Menu": 0, "Submenu": 1, "MenuItem": 2, "Check": 3, "Icon": 4, "Predefined": 5}


class MenuInput(Input):
    def op(self, number):
        return self.byte(number)

    def refs(self, *held):
        """An items list of references to held objects (by the order they were made)."""
        self.byte(len(held) if len(held) < 5 else 224 + len(held) // 400 - 1)
        for index in held:
            self.byte(0).byte(index)
        return self

    def new(self, kind, text="", items=(), accelerator=""):
        self.op(0).byte(MENU_KINDS[kind])
        if kind in ("Menu", "Submenu"):
            self.string(text).refs(*items)
        elif kind != "Predefined":
            self.string(text)
            if kind == "MenuItem":
                self.string(accelerator)
        return self


write("menus", "page_menu", MenuInput()
      .new("MenuItem", "Small", accelerator="CmdOrCtrl+Shift+K")
      .new("Check", "Check")
      .new("Submenu", "Page", items=(0, 1))
      .new("Menu", items=(2,))
      .op(7).byte(3)                 # set_as_app_menu
      .op(8).byte(3).byte(1)         # popup at a logical point
      .op(9).byte(2)                 # items
      .op(5).byte(2).byte(0)         # remove the first item
      .op(12).byte(1))               # close the check item
# One shared submenu shown hundreds of times: the bounds refuse it.
write("menus", "shared_blowup", MenuInput()
      .new("MenuItem", "x")
      .new("Submenu", "A", items=(0,) * 400)
      .new("Submenu", "B")
      .op(2).byte(2).refs(*(1,) * 400)
      .new("Menu", items=(2,))
      .op(7).byte(3))
write("menus", "cycle", MenuInput()
      .new("Submenu", "A")
      .new("Submenu", "B", items=(0,))
      .op(2).byte(0).refs(1)
      .op(4).byte(1).refs(1).byte(0)
      .op(6).byte(1).byte(1).byte(0))
