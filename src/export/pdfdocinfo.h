#pragma once

#include <QByteArray>
#include <QString>

namespace pitchlore {

// Adds a subject to the information dictionary of a finished PDF (one with a
// classic cross-reference table, as Qt writes them) by appending an
// incremental update: the dictionary again with the subject, a small
// cross-reference section and a trailer pointing back to the first one.
// False, leaving `pdf` alone, when the file does not have that shape.
bool addPdfSubject(QByteArray &pdf, const QString &subject);

} // namespace pitchlore
