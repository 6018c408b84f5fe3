// One text on the web view's message channel through the readers alone: the ticket in front
// (which document sent it), the message envelope, the invoke-key comparison and the access
// decision for the sender's address, then a stand-in module (support/reader_dispatcher.h).
// Checks that a text behind no known ticket is dropped untouched, that an unreadable message is
// answered with one console.error script, a readable one with this run's key with one answer
// and one with another key with none, and that a call reaches a module only as its sender.
//
// The documents, oldest first: "halyx://localhost/" (ticket 0100...00), then
// "https://elsewhere.example/page" (0200...00), then the front end "https://app.quarnel.test/"
// showing (0300...00); each ticket is 32 hexadecimal digits.
//
// Input layout: a byte whose low two bits put the showing document's ticket (0), the replaced
// ones' (1: elsewhere, 2: the asset page) or none (3) in front of the text; the text (the rest).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bridge/bridge_request.h"
#include "bridge/carrier_entry.h"
#include "platform/gtk/shown_documents.h"
#include "support/fuzz_app.h"
#include "support/reader_dispatcher.h"

namespace {

using namespace quarnel;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "channel reader: %s\n", what);
  std::abort();
}

struct Documents {
  fuzz::CountingRandom random;
  platform::ShownDocuments shown{random};
  std::string tickets[3];  // the showing one's first

  Documents() {
    tickets[2] = shown.commit("halyx://localhost/");
    tickets[1] = shown.commit("https://elsewhere.example/page");
    tickets[0] = shown.commit(fuzz::FuzzApp::kFrontEnd);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Documents documents;
  FuzzedDataProvider input(data, size);
  const auto form = input.ConsumeIntegral<std::uint8_t>() % 4;
  std::string text = form < 3 ? documents.tickets[form] : std::string();
  text += input.ConsumeRemainingBytesAsString();

  const std::string posted = text;
  const platform::PageDocument* sender = documents.shown.take_sender(text);
  if (sender == nullptr) {
    if (text != posted) {
      fault("a text behind no known ticket was changed");
    }
    return 0;
  }
  if (posted.size() != text.size() + platform::ShownDocuments::kTicketLength ||
      posted.compare(platform::ShownDocuments::kTicketLength, std::string::npos, text) != 0) {
    fault("the ticket was not taken off exactly");
  }
  // The shell judges an address it cannot read as about:blank.
  auto page = url::Url::parse(sender->address);
  if (!page) {
    page = url::Url::parse("about:blank");
  }

  const auto forecast = bridge::read_channel_message(text, *page);
  auto& readers = fuzz::ReaderDispatcher::instance();
  readers.clear_reached();
  std::vector<std::string> scripts;
  bridge::serve_channel_message(
      readers.dispatcher(), text, *page, {"main", "main"},
      [&scripts](std::string script) { scripts.push_back(std::move(script)); });

  const auto& reached = readers.reached();
  if (!forecast) {
    if (scripts.size() != 1 || !scripts.front().starts_with("console.error(") || reached) {
      fault("an unreadable message was not answered with exactly one console.error");
    }
    return 0;
  }
  if (forecast->invoke_key != fuzz::FuzzApp::kInvokeKey) {
    if (!scripts.empty() || reached) {
      fault("a message with another key was answered or reached a module");
    }
    return 0;
  }
  if (scripts.size() != 1) {
    fault("a message with this run's key was not answered exactly once");
  }
  if (reached && reached->origin != page->origin()) {
    fault("a call reached a module as another page than its sender");
  }
  return 0;
}
