#pragma once
// Tidies a context menu from which some items are taken out: the separators that would then
// begin or end the menu, or stand next to another separator, go with them.
#include <vector>

namespace quarnel::platform {

enum class ContextEntry { item, separator, removed };

// One flag per entry, in order: whether it stays. A removed entry never stays, an item always.
std::vector<bool> context_entries_kept(const std::vector<ContextEntry>& entries);

}  // namespace quarnel::platform
