#pragma once
// Spell checking in text fields and editable content.
#include <webkit2/webkit2.h>

namespace quarnel::platform::gtk {

// Turns on the engine's spell checking in `context` in every language of the person's locale
// that has a dictionary installed, or in American English when none has. The engine's menu then
// offers its suggestions for a misspelt word; a page's spellcheck="false" still turns it off.
void enable_spell_checking(WebKitWebContext* context);

}  // namespace quarnel::platform::gtk
