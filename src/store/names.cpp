#include "store/names.h"

#include "richtext/cp1252.h"

#include <algorithm>

namespace pitchlore {

namespace {
// The characters a file name cannot hold: '*', '|', '\\', ':', '<', '>' and
// '/', as bits of their codes.
constexpr quint64 kRemovedLow = 1ULL << '*' | 1ULL << ':' | 1ULL << '<' | 1ULL << '>' | 1ULL << '/';
constexpr quint64 kRemovedHigh = 1ULL << ('|' - 64) | 1ULL << ('\\' - 64);
bool isRemovedChar(char16_t c)
{
    return c < 128 && (((c < 64 ? kRemovedLow : kRemovedHigh) >> (c & 63)) & 1);
}
} // namespace

QString removechars(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!isRemovedChar(c.unicode()))
            out += c;
    }
    return out;
}

namespace {
template<class FileName>
bool isFileNameOfName(QStringView drillname, FileName fileName)
{
    // Plain ASCII, as nearly every name is, is compared in place; mostly
    // the file has the very name, characters and case, which is passed over
    // first.
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    qsizetype f = 0;
    const qsizetype same = std::min(drillname.size(), fileName.size());
    while (f < same) {
        const char16_t c = drillname[f].unicode();
        if (c != fileName[f].unicode() || c >= 0x80 || isRemovedChar(c))
            break;
        ++f;
    }
    bool ascii = true;
    for (const QChar qc : drillname.sliced(f)) {
        const char16_t c = qc.unicode();
        if (c >= 0x80) {
            ascii = false;
            break;
        }
        if (isRemovedChar(c))
            continue;
        if (f >= fileName.size())
            return false;
        // Outside ASCII some letters fold to ASCII ones: the full rule decides.
        if (fileName[f].unicode() >= 0x80) {
            ascii = false;
            break;
        }
        if (lower(fileName[f].unicode()) != lower(c))
            return false;
        ++f;
    }
    if (ascii) {
        // No letter outside ASCII folds to '.', 'd', 'a' or 't'.
        return fileName.size() - f == 4 && fileName[f].unicode() == u'.' && lower(fileName[f + 1].unicode()) == u'd'
               && lower(fileName[f + 2].unicode()) == u'a' && lower(fileName[f + 3].unicode()) == u't';
    }
    return (removechars(drillname) + QStringLiteral(".dat")).compare(fileName, Qt::CaseInsensitive) == 0;
}
} // namespace

bool isFileNameOf(QStringView drillname, QStringView fileName)
{
    return isFileNameOfName(drillname, fileName);
}

bool isFileNameOf(QStringView drillname, QLatin1StringView fileName)
{
    return isFileNameOfName(drillname, fileName);
}

QString replacechars(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out) {
        switch (c.unicode()) {
        case '`': case '"': case '\'': case '|':
            c = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    return out;
}

QString unstorableCharacters(QStringView text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text[i].unicode();
        qsizetype len = 1;
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(text[i], text[i + 1]);
            len = 2;
        }
        if (cp1252Byte(ch) < 0) {
            const QStringView one = text.mid(i, len);
            if (!out.contains(one))
                out += one;
        }
        i += len - 1;
    }
    return out;
}

QString storedForm(QStringView text)
{
    return fromCp1252(toCp1252(text));
}

} // namespace pitchlore
