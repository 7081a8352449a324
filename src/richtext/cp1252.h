#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace pitchlore {

// Windows-1252, the 8-bit character set of every text file the program reads
// and writes (play files, lists, settings exchanged with the Windows version).
//
// Decoding never fails: the five bytes Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) decode to the C1 control characters of the same
// value, as Windows itself does, so any byte string survives a round trip.
//
// Encoding: a character Windows-1252 cannot hold is written as '?'. That is
// visible in the file rather than silent, and callers that must not lose text
// (the rich-text writer) escape such characters themselves; entry points that
// take text from the user check `isCp1252` and refuse or warn first.
QString fromCp1252(const QByteArray &bytes);
QString fromCp1252(const char *data, qsizetype size);
// The same into `text`, in the memory it holds when that has room and is
// its own (a text read again and again then costs no allocation).
void assignCp1252(QString &text, const char *data, qsizetype size);
QByteArray toCp1252(QStringView text, bool *lossless = nullptr);

// The byte for one character, or -1 when Windows-1252 has none.
int cp1252Byte(char32_t ch);
// True when every character of text has a Windows-1252 byte.
bool isCp1252(QStringView text);

} // namespace pitchlore
