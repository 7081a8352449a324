/*
 * Sets the subject of a finished PDF by appending to it, so no existing byte moves and the offsets
 * in the old cross-reference table stay valid. The last trailer supplies the object count, the
 * root, the information dictionary and the previous table's position; from these a new dictionary
 * object, a one-entry table and a trailer are built in a separate buffer. That buffer is added in
 * one step at the end, so an early return leaves the document as it was.
 */
#include "export/pdfdocinfo.h"

#include <QRegularExpression>

namespace pitchlore {

namespace {

// A PDF text string: UTF-16BE with its byte order mark, as hex.
QByteArray pdfTextString(const QString &text)
{
    QByteArray hex = "<FEFF";
    // Each UTF-16 unit becomes four hex digits, so "Aé" gives <FEFF004100E9>. A character beyond
    // 16 bits is two units in a QString and comes out as its surrogate pair, as UTF-16 requires.
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

} // namespace

bool addPdfSubject(QByteArray &pdf, const QString &subject)
{
    // Searched from the end, because a PDF that was already updated has several trailers and the
    // last one counts.
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startxrefAt = pdf.lastIndexOf("startxref");
    // The second test also covers a missing startxref, whose -1 is below any valid trailer
    // position.
    if (trailerAt < 0 || startxrefAt < trailerAt)
        return false;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startxrefAt - trailerAt));
    const QString tail = QString::fromLatin1(pdf.mid(startxrefAt));
    const auto number = [](const QString &text, const QString &pattern) {
        const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
        return m.hasMatch() ? m.captured(1).toLongLong() : -1LL;
    };
    const qint64 size = number(trailer, QStringLiteral("/Size\\s+(\\d+)"));
    const qint64 root = number(trailer, QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R"));
    const qint64 info = number(trailer, QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R"));
    const qint64 previous = number(tail, QStringLiteral("startxref\\s+(\\d+)"));
    // A missing /Info is allowed and leads to a new object below; without the other three no valid
    // trailer can be written.
    if (size <= 0 || root < 0 || previous < 0)
        return false;

    // The entries of the present dictionary are kept.
    QByteArray entries;
    if (info >= 0) {
        const QByteArray head = QByteArray::number(info) + " 0 obj";
        // The line break in front keeps a search for "5 0 obj" from matching inside "15 0 obj".
        qsizetype at = pdf.indexOf("\n" + head);
        if (at >= 0) {
            const qsizetype open = pdf.indexOf("<<", at);
            const qsizetype close = pdf.indexOf(">>", open);
            const qsizetype endobj = pdf.indexOf("endobj", at);
            // The dictionary has to close before the object ends, or the entries of a later object
            // would be copied.
            if (open > 0 && close > open && (endobj < 0 || close < endobj))
                entries = pdf.mid(open + 2, close - open - 2);
        }
    }
    // Reusing the number makes the new object replace the old one. Otherwise /Size is the first
    // free number: with /Size 12 the objects run from 0 to 11, the new one becomes 12 and /Size
    // 13.
    const qint64 object = info >= 0 ? info : size;
    const qint64 newSize = info >= 0 ? size : size + 1;

    QByteArray update = "\n";
    // Offsets count from the start of the whole file. For a document of 1000 bytes the object
    // starts at 1001, after the line break already in update.
    const qsizetype objectAt = pdf.size() + update.size();
    update += QByteArray::number(object) + " 0 obj\n<<" + entries + "\n/Subject " + pdfTextString(subject) +
              "\n>>\nendobj\n";
    const qsizetype xrefAt = pdf.size() + update.size();
    // A table entry must be exactly 20 bytes: ten digits, a space, five digits, a space, "n" and
    // the two-byte line end.
    update += "xref\n" + QByteArray::number(object) + " 1\n" +
              QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n\r\n";
    update += "trailer\n<<\n/Size " + QByteArray::number(newSize) + "\n/Root " + QByteArray::number(root) +
              " 0 R\n/Info " + QByteArray::number(object) + " 0 R\n/Prev " + QByteArray::number(previous) +
              "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    pdf += update;
    return true;
}

} // namespace pitchlore
