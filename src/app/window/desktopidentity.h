#pragma once

namespace pitchlore {

// The program's name towards the desktop: the menu entry it belongs to (so
// the task bar groups its windows under the entry's name and icon) and the
// icon of its windows, from the icon theme when installed and from the
// shipped data when run from the build tree.
inline constexpr char kDesktopId[] = "org.pitchlore.Pitchlore";
void applyDesktopIdentity();

} // namespace pitchlore
