#pragma once

#include "export/reportplays.h"
#include "store/status.h"

#include <QString>

namespace pitchlore::cli {

// The plays a report of the command line prints: one play when `name` is
// given, else every play of the category in the order the play selector
// lists them. Type and category are matched without regard to case. The
// appearance and the logo come from the user's stored settings.
Result<ReportPlays> reportPlays(const QString &folder, const QString &type, const QString &category,
                                const QString &name, bool withLogo);

} // namespace pitchlore::cli
