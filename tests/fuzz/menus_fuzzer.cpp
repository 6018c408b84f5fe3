// Menus from the page: sequences of menu commands (new, append, prepend, insert, remove,
// remove_at, items, get, set_as_app_menu, set_as_window_menu, popup, create_default and the
// resource table's close) sent as scheme requests to the whole headless application, with the
// objects it hands back shared among menus as a page may share them. Searches the menu
// module's graph limits, its shared-object walks and the resource table for crashes, leaks and
// hangs, and checks after every command that the menu bar and each context menu shown stay
// within the bounds of commands/menu/menu_limits.h.
//
// Input layout: commands until the input ends (at most 16). Each is an operation byte, then
// what that operation reads in order: object choices (a byte: which of the objects handed out so
// far, bit 7 set for a wrong kind), item lists (a count byte, then per item a form byte and its
// parts), labels (FuzzedDataProvider random-length strings) and numbers.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "commands/menu/menu_limits.h"
#include "support/fuzz_app.h"

namespace {

namespace json = boost::json;
using namespace quarnel;
using commands::menu::kMaxMenuEntries;
using commands::menu::kMaxMenuLevels;

constexpr int kMaxCommands = 16;
// Items, nested ones included, that one input's lists may hold in all: enough for one list past
// the entry bound, while keeping what an input sends to a few hundred KB. The application reads a
// body in time proportional to its size, so an input slower than the time limit points at work out
// of proportion to what was sent.
constexpr std::size_t kItemBudget = 12000;
constexpr const char* kKinds[] = {"Menu", "Submenu", "MenuItem", "Check", "Icon", "Predefined"};

[[noreturn]] void fault(const std::string& what) {
  std::fprintf(stderr, "menus: %s\n", what.c_str());
  std::abort();
}

// An object the page holds: its resource id and kind name.
struct Held {
  std::uint64_t rid;
  std::string kind;
};

class Page {
 public:
  explicit Page(FuzzedDataProvider& input) : input_(input) {}

  void run_one() {
    const auto op = input_.ConsumeIntegral<std::uint8_t>();
    switch (op % 13) {
      case 0:
      case 1:
        make_new();
        break;
      case 2:
        add("append", false);
        break;
      case 3:
        add("prepend", false);
        break;
      case 4:
        add("insert", true);
        break;
      case 5:
        remove();
        break;
      case 6:
        send("remove_at", {{"rid", pick().rid}, {"kind", pick_kind()}, {"position", position()}});
        break;
      case 7:
        send("set_as_app_menu", {{"rid", pick().rid}});
        break;
      case 8:
        popup();
        break;
      case 9:
        send("items", container());
        break;
      case 10: {
        json::object args = container();
        args["id"] = input_.ConsumeRandomLengthString(8);
        send("get", std::move(args));
        break;
      }
      case 11:
        send(op & 0x80 ? "create_default" : "set_as_window_menu", {{"rid", pick().rid}});
        break;
      default:
        close();
        break;
    }
  }

 private:
  // An object handed out so far (bit 7 of the choice: with another kind than its own), or an id
  // that names nothing when none was.
  Held pick() {
    const auto choice = input_.ConsumeIntegral<std::uint8_t>();
    if (held_.empty()) {
      return {choice, kKinds[choice % 6]};
    }
    Held chosen = held_[(choice & 0x7f) % held_.size()];
    if (choice & 0x80) {
      chosen.kind = kKinds[choice % 6];
    }
    return chosen;
  }
  std::string pick_kind() { return kKinds[input_.ConsumeIntegral<std::uint8_t>() % 6]; }

  json::object container() {
    const Held held = pick();
    return {{"rid", held.rid}, {"kind", held.kind}};
  }

  json::value position() {
    const auto form = input_.ConsumeIntegral<std::uint8_t>();
    if (form < 250) {
      return form % 8;
    }
    return form == 250 ? json::value(-1) : json::value(std::uint64_t{1} << (form - 200));
  }

  // Most lists are short; some are long enough to meet the bounds at once, most of them
  // references to objects held (which may themselves be large).
  json::array items(int depth) {
    const auto count_byte = input_.ConsumeIntegral<std::uint8_t>();
    const std::size_t wanted = count_byte < 224 ? count_byte % 5 : (count_byte - 223) * 400;
    const std::size_t count = std::min(wanted, items_left_);
    items_left_ -= count;
    json::array list;
    for (std::size_t i = 0; i < count; ++i) {
      list.push_back(item(depth, count > 4));
    }
    return list;
  }

  json::value item(int depth, bool in_long_list) {
    const auto form = in_long_list && input_.remaining_bytes() == 0
                          ? std::uint8_t{0}
                          : input_.ConsumeIntegral<std::uint8_t>();
    switch (form % 8) {
      case 4:
        return {{"text", label()}, {"accelerator", input_.ConsumeRandomLengthString(24)}};
      case 5: {
        const auto which = input_.ConsumeIntegral<std::uint8_t>() % 4;
        json::value item = which == 0   ? json::value("Separator")
                           : which == 1 ? json::value("Copy")
                           : which == 2 ? json::value{{"About", nullptr}}
                                        : json::value("Quit");
        return {{"item", std::move(item)}};
      }
      case 6:
        if (depth < 4) {
          return {{"text", label()}, {"items", items(depth + 1)}};
        }
        return {{"text", label()}};
      case 7:
        return {{"text", label()}, {"checked", (form & 0x80) != 0}};
      default: {
        const Held held = pick();
        return json::array{held.rid, held.kind};
      }
    }
  }

  std::string label() { return input_.ConsumeRandomLengthString(16); }

  void make_new() {
    const auto kind_byte = input_.ConsumeIntegral<std::uint8_t>();
    const std::string kind = kKinds[kind_byte % 6];
    json::object options;
    if (kind == "Menu" || kind == "Submenu") {
      options["text"] = label();
      options["items"] = items(0);
    } else if (kind == "Predefined") {
      options["item"] = kind_byte & 0x80 ? "Separator" : "Paste";
    } else {
      options["text"] = label();
      if (kind == "Check") {
        options["checked"] = (kind_byte & 0x80) != 0;
      } else if (kind == "Icon") {
        options["icon"] = "NSUser";
      } else {
        options["accelerator"] = input_.ConsumeRandomLengthString(24);
      }
    }
    const json::value answer = send(
        "new", {{"kind", kind}, {"options", std::move(options)}, {"handler", "__CHANNEL__:7"}});
    // [resource id, item id]
    if (answer.is_array() && answer.get_array().size() == 2 && answer.get_array()[0].is_number()) {
      held_.push_back({answer.get_array()[0].to_number<std::uint64_t>(), kind});
    }
  }

  void add(const char* command, bool with_position) {
    json::object args = container();
    args["items"] = items(0);
    if (with_position) {
      args["position"] = position();
    }
    send(command, std::move(args));
  }

  void remove() {
    json::object args = container();
    const Held item = pick();
    args["item"] = json::array{item.rid, item.kind};
    send("remove", std::move(args));
  }

  void popup() {
    json::object args = container();
    const auto form = input_.ConsumeIntegral<std::uint8_t>() % 3;
    if (form == 1) {
      args["at"] = {{"Logical", {{"x", 10.5}, {"y", 20}}}};
    } else if (form == 2) {
      args["at"] = {{"Physical", {{"x", -5}, {"y", 2147483647}}}};
    }
    send("popup", std::move(args));
  }

  void close() {
    json::object args{{"rid", pick().rid}};
    send_to("resources", "close", std::move(args));
  }

  json::value send(const char* command, json::object args) {
    return send_to("menu", command, std::move(args));
  }

  // The answer's value when the command succeeded, null otherwise. Objects listed in an answer
  // ([resource id, item id, kind name] entries) are held from then on.
  json::value send_to(const char* module, const char* command, json::object args) {
    platform::SchemeRequest request;
    request.method = "POST";
    request.uri = std::string("ipc://localhost/plugin%3A") + module + "%7C" + command;
    request.headers.add("Content-Type", "application/json");
    request.headers.add("Halyx-Invoke-Key", fuzz::FuzzApp::kInvokeKey);
    request.headers.add("Origin", "https://app.quarnel.test");
    request.headers.add("Halyx-Callback", "1");
    request.headers.add("Halyx-Error", "2");
    const std::string body = json::serialize(args);
    request.body.assign(body.begin(), body.end());
    const fuzz::SchemeOutcome outcome = app_.send("ipc", std::move(request));
    check_shown();
    if (!outcome.response || outcome.response->status != 200) {
      return nullptr;
    }
    const platform::ResponseBody& bytes = outcome.response->body;
    boost::system::error_code ec;
    json::value answer = json::parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), ec);
    if (ec) {
      return nullptr;
    }
    hold_entries(answer);
    return answer;
  }

  void hold_entries(const json::value& answer) {
    auto hold = [&](const json::value& entry) {
      const json::array* parts = entry.if_array();
      if (parts != nullptr && parts->size() == 3 && (*parts)[0].is_number() &&
          (*parts)[2].is_string()) {
        held_.push_back(
            {(*parts)[0].to_number<std::uint64_t>(), std::string((*parts)[2].get_string())});
      }
    };
    hold(answer);
    if (const json::array* list = answer.if_array()) {
      for (const json::value& entry : *list) {
        hold(entry);
      }
    }
  }

  // The menu bar and the newest context menu as the window system shows them.
  void check_shown() {
    const auto& system = app_.system();
    if (const auto& bar = system.menu_bar()) {
      check_view(bar->entries, "the menu bar");
    }
    if (system.popups().size() > popups_seen_) {
      popups_seen_ = system.popups().size();
      check_view(system.popups().back().menu.children, "a context menu");
    }
  }

  static void check_view(const std::vector<platform::MenuEntryView>& top, const char* what) {
    std::size_t entries = 0;
    std::vector<std::pair<const std::vector<platform::MenuEntryView>*, std::size_t>> stack{
        {&top, 1}};
    while (!stack.empty()) {
      const auto [list, level] = stack.back();
      stack.pop_back();
      if (level > kMaxMenuLevels) {
        fault(std::string(what) + " nests deeper than the bound");
      }
      entries += list->size();
      if (entries > kMaxMenuEntries) {
        fault(std::string(what) + " shows more entries than the bound");
      }
      for (const auto& entry : *list) {
        if (!entry.children.empty()) {
          stack.push_back({&entry.children, level + 1});
        }
      }
    }
  }

  FuzzedDataProvider& input_;
  fuzz::FuzzApp app_;
  std::vector<Held> held_;
  std::size_t popups_seen_ = 0;
  std::size_t items_left_ = kItemBudget;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  Page page(input);
  for (int n = 0; n < kMaxCommands && input.remaining_bytes() > 0; ++n) {
    page.run_one();
  }
  return 0;
}
