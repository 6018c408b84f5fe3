/*
 * Maps the icon names a page may use to freedesktop icon names through one constant table.
 * system_icons exposes the whole table and find_system_icon picks a single row by its page name.
 * The menu view builder uses that lookup to fill an entry's icon name, and leaves it unset when
 * nothing matches. The mapping works in one direction only: several page names share a desktop
 * name, so a desktop name does not identify one row.
 */
#include "commands/menu/system_icons.h"

#include <array>

namespace quarnel::commands::menu {
namespace {

// Where no desktop icon shows the same thing, the nearest in meaning:
//   FolderBurnable → an optical disc, FollowLinkFreestanding → "jump", IChatTheater → a web
//   camera, InvalidDataFreestanding → "action unavailable", MobileMe → a remote folder,
//   MultipleDocuments → the documents emblem, Path → an open folder, QuickLook → the "reveal"
//   eye, RevealFreestanding → search, SmartBadge → the system (gear) emblem, StatusNone →
//   offline, UserAccounts → the user card, UserGuest → the default avatar.
constexpr std::array kSystemIcons{
    SystemIcon{"Add", "list-add"},
    SystemIcon{"Advanced", "preferences-other"},
    SystemIcon{"Bluetooth", "bluetooth"},
    SystemIcon{"Bookmarks", "user-bookmarks"},
    SystemIcon{"Caution", "dialog-warning"},
    SystemIcon{"ColorPanel", "color-select"},
    SystemIcon{"ColumnView", "view-dual"},
    SystemIcon{"Computer", "computer"},
    SystemIcon{"EnterFullScreen", "view-fullscreen"},
    SystemIcon{"Everyone", "system-users"},
    SystemIcon{"ExitFullScreen", "view-restore"},
    SystemIcon{"FlowView", "view-paged"},
    SystemIcon{"Folder", "folder"},
    SystemIcon{"FolderBurnable", "media-optical"},
    SystemIcon{"FolderSmart", "folder-saved-search"},
    SystemIcon{"FollowLinkFreestanding", "go-jump"},
    SystemIcon{"FontPanel", "preferences-desktop-font"},
    SystemIcon{"GoLeft", "go-previous"},
    SystemIcon{"GoRight", "go-next"},
    SystemIcon{"Home", "go-home"},
    SystemIcon{"IChatTheater", "camera-web"},
    SystemIcon{"IconView", "view-grid"},
    SystemIcon{"Info", "dialog-information"},
    SystemIcon{"InvalidDataFreestanding", "action-unavailable"},
    SystemIcon{"LeftFacingTriangle", "pan-start"},
    SystemIcon{"ListView", "view-list"},
    SystemIcon{"LockLocked", "changes-prevent"},
    SystemIcon{"LockUnlocked", "changes-allow"},
    SystemIcon{"MenuMixedState", "checkbox-mixed"},
    SystemIcon{"MenuOnState", "object-select"},
    SystemIcon{"MobileMe", "folder-remote"},
    SystemIcon{"MultipleDocuments", "emblem-documents"},
    SystemIcon{"Network", "network-workgroup"},
    SystemIcon{"Path", "folder-open"},
    SystemIcon{"PreferencesGeneral", "preferences-system"},
    SystemIcon{"QuickLook", "view-reveal"},
    SystemIcon{"RefreshFreestanding", "view-refresh"},
    SystemIcon{"Refresh", "view-refresh"},
    SystemIcon{"Remove", "list-remove"},
    SystemIcon{"RevealFreestanding", "system-search"},
    SystemIcon{"RightFacingTriangle", "pan-end"},
    SystemIcon{"Share", "send-to"},
    SystemIcon{"Slideshow", "x-office-presentation"},
    SystemIcon{"SmartBadge", "emblem-system"},
    SystemIcon{"StatusAvailable", "user-available"},
    SystemIcon{"StatusNone", "user-offline"},
    SystemIcon{"StatusPartiallyAvailable", "user-away"},
    SystemIcon{"StatusUnavailable", "user-busy"},
    SystemIcon{"StopProgressFreestanding", "process-stop"},
    SystemIcon{"StopProgress", "process-stop"},
    SystemIcon{"TrashEmpty", "user-trash"},
    SystemIcon{"TrashFull", "user-trash-full"},
    SystemIcon{"User", "avatar-default"},
    SystemIcon{"UserAccounts", "user-info"},
    SystemIcon{"UserGroup", "system-users"},
    SystemIcon{"UserGuest", "avatar-default"},
};

// Stops the build when a row is added or lost by accident. A deliberate change must update this
// number and the count given in the header. Only the count is checked, so a repeated or misspelled
// name would still compile.
static_assert(kSystemIcons.size() == 56);

}  // namespace

// The span refers to the constant table itself, not a copy, so it stays valid for the whole run
// and callers own nothing. Icons come in row order.
std::span<const SystemIcon> system_icons() {
  return kSystemIcons;
}

// Compares whole names, so "Refresh" does not stop at the earlier RefreshFreestanding row. "Add"
// gives the row with "list-add", while "add", "list-add" and an empty name all give nullopt. The
// row is returned by value, but its two views still point at string literals, so the result may be
// kept for any length of time.
std::optional<SystemIcon> find_system_icon(std::string_view name) {
  for (const SystemIcon& icon : kSystemIcons) {
    if (icon.name == name) {
      return icon;
    }
  }
  return std::nullopt;
}

}  // namespace quarnel::commands::menu
