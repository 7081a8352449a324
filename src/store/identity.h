#pragma once

#include <QString>

namespace pitchlore {

// The key a system name becomes: upper-cased, only digits and the letters A-Z
// kept, "X" when nothing is left, at most 255 characters.
QString identityKey(const QString &systemName);

// The two keys per-user settings are stored under.
QString computerNameKey(); // from the host name
QString loginNameKey();    // from the login name in the system user database

} // namespace pitchlore
