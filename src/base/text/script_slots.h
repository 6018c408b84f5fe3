#pragma once
// Fills the slots of a page script that the program builds per call (a delivery, a hand-over)
// from a .js file compiled in.
//
// A slot is an identifier of the file, such as EVENT or HANDLER_ID, that stands where the text
// given for it is to go, so the raw file still parses as JavaScript. Slots are found in one pass
// over the file's text: a slot's name is matched only as a whole identifier (letters, digits,
// `_` and `$`), and the text put in its place is never searched again, so a value that holds a
// slot's name (a page's payload, say) stays as it was given. The text goes in as it is: the
// caller makes it a JavaScript expression (JSON text, a quoted name) before.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::text {

struct ScriptSlot {
  std::string_view name;
  std::string_view text;
};

// `script` with every slot of `slots` replaced by its text.
std::string fill_script_slots(std::string_view script, std::initializer_list<ScriptSlot> slots);

// The texts of `script` before, between and after the slots named in `open`, in the order they
// appear, with the slots of `filled` filled: for a caller that writes the open slots' texts
// itself, in place (an answer's value, say, straight into the script).
std::vector<std::string> split_at_slots(std::string_view script,
                                        std::initializer_list<ScriptSlot> filled,
                                        std::initializer_list<std::string_view> open);

// `name` in single quotes, as a script string. For names of the program's own (page globals,
// header names, event names): the name must hold no quote, backslash or line break.
std::string single_quoted(std::string_view name);

// The text of a script file after the comment lines that open it (lines that begin with "//")
// and without the line break that ends it: what the page is given of a file whose text is to
// run exactly as written.
std::string_view script_body(std::string_view file_text);

}  // namespace quarnel::text
