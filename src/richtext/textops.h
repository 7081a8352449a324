#pragma once

#include <QString>

namespace pitchlore {

// String operations on sequence texts. They work on the RTF source as the
// editor writes it and are exact about it; none of them parses RTF.

// Removes trailing CR LF pairs; then, if the text ends in " }", reduces the
// blanks before that final brace to one; then, if it ends in "}", removes
// every CR LF "\par " directly before the final brace.
QString remove_enter(QString text);

// Removes the bullet markers the rich text control leaves before a "\pard"
// or the final brace, for the fonts 0 to 20 (exact, case-sensitive matches).
QString stripBulletMarkers(QString text);

// The bullets of a sequence text as printed text for reports: for the fonts
// 0 to 20 the bullet definition group is deleted and the bullet marker
// becomes a bullet character with a tab; any other Symbol bullet code
// "\'B7" becomes "\bullet " (the blank ends the control word).
QString bulletsForPrint(QString text);

// Every occurrence of word followed by a backslash, and then every one
// followed by a space, becomes replacement (the backslash or space stays).
QString replace_text(QString text, const QString &word, const QString &replacement);

// Replaces pattern by replacement until none is left, so occurrences formed
// by a replacement are replaced too. An empty replacement deletes every
// pattern. A replacement that itself contains the pattern would never end:
// then every occurrence is replaced once.
QString replace_text2(QString text, const QString &pattern, const QString &replacement);

// Trailing blanks removed.
QString remove_blanks(QString text);
// Trailing "<br>" removed.
QString remove_br(QString text);
// Every run of n >= 2 blanks becomes one blank and n - 1 times "&nbsp;".
QString replace_blanks(const QString &text);
// Removes the closing tags (such as "</b>") that no opening tag precedes.
// Only the first 100 closing tags are looked at.
QString remove_crap(const QString &text, const QString &closingTag);

} // namespace pitchlore
