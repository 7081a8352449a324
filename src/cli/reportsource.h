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

// The plays of a list file as the folder spells them, in list order, and
// the list's title; a row whose play the folder lacks is an error.
struct ListSource
{
    QString title;
    QList<PlayKey> plays;
};
Result<ListSource> listSourcePlays(const QString &folder, const QString &listFile);

// A report of the plays of a list file.
Result<ReportPlays> reportListPlays(const QString &folder, const QString &listFile, bool withLogo,
                                    QString *title);

} // namespace pitchlore::cli
