/*
 * Moves the three settings tables between XML files and the working tables. Loading goes from
 * `SettingsFiles` through `fillTable` and a reader for the kind to `readDocument`, which checks
 * the root element and hands each row to a callback by way of a `RowReader`. Saving goes through a
 * writer for the kind to `writeDocument`. Reader and writer each spell out the attribute names, so
 * the two must be changed together. One bad row fails the whole file. `SettingsClaim` stands
 * apart: the reads and writes here do not check it, so callers must acquire it themselves.
 */
#include "store/settingsfiles.h"

#include "store/safefile.h"

#include "store/folders.h"
#include "store/settings.h"

#include "store/inputfile.h"

#include <cerrno>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace pitchlore {

namespace {

constexpr char kRootElement[] = "pitchlore-settings";
// Existing files depend on this name: `readDocument` skips elements it does not know, so after a
// rename they would read as documents without rows instead of failing.
constexpr char kRowElement[] = "row";
// Suffix of an attribute holding base64 UTF-8 instead of plain text.
constexpr char kBase64Suffix[] = "-b64";

// The name is written to the `table` attribute and compared on reading, so a parameter file put in
// place of the control file is refused instead of being read with the wrong fields.
QString tableName(SettingsKind kind)
{
    switch (kind) {
    case SettingsKind::Graphic:
        return QStringLiteral("graphic");
    case SettingsKind::Param:
        return QStringLiteral("param");
    case SettingsKind::Control:
        return QStringLiteral("control");
    }
    return QString();
}

// XML 1.0 cannot carry most control characters (not even as references), and
// a text with one would make the whole file unreadable; such texts are stored
// as base64 instead.
bool isXmlSafe(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            return false;
        if (u == 0xFFFE || u == 0xFFFF)
            return false;
        // A high surrogate is valid only with a low one right after it. The extra `++i` steps over
        // that second half, which would otherwise be refused as a stray low surrogate.
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(u)) {
            return false;
        }
    }
    return true;
}

// The attribute name tells the reader which form was used: the text "Snap" goes out as
// Type="Snap", a text of the single character U+0001 as Type-b64="AQ==". `RowReader::text` tries
// the plain name first, then the suffixed one.
void writeText(QXmlStreamWriter &w, const QString &name, const QString &value)
{
    if (isXmlSafe(value))
        w.writeAttribute(name, value);
    else
        w.writeAttribute(name + QLatin1String(kBase64Suffix), QString::fromLatin1(value.toUtf8().toBase64()));
}

// Reading one row: every problem is noted once and ends the read.
class RowReader
{
public:
    // Keeps only a reference, so the attributes must outlive the reader; `readDocument` holds them
    // in a local declared before it.
    explicit RowReader(const QXmlStreamAttributes &attributes) : mAttributes(attributes) {}

    QString text(const QString &name)
    {
        if (mAttributes.hasAttribute(name))
            return mAttributes.value(name).toString();
        const QString encoded = name + QLatin1String(kBase64Suffix);
        if (!mAttributes.hasAttribute(encoded))
            return QString();
        // Strict decoding: a stray character fails the row instead of being dropped, which would
        // change the text unnoticed.
        const auto decoded = QByteArray::fromBase64Encoding(mAttributes.value(encoded).toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(QStringLiteral("bad text in %1").arg(name));
        return QString::fromUtf8(*decoded);
    }

    // After a problem a number is still returned, so callers build the row to its end and
    // `readDocument` looks at `error()` afterwards. A missing attribute gives 0 unless `required`.
    // One that is present must fit an int: an empty value or 3000000000 is an error even for an
    // optional number.
    int number(const QString &name, bool required)
    {
        if (!mAttributes.hasAttribute(name)) {
            if (required)
                fail(QStringLiteral("missing %1").arg(name));
            return 0;
        }
        bool ok = false;
        const int value = mAttributes.value(name).toInt(&ok);
        if (!ok)
            fail(QStringLiteral("bad number in %1").arg(name));
        return value;
    }

    // Missing and empty both mean false. The comparison is case-sensitive, so "TRUE" is an error.
    bool flag(const QString &name)
    {
        const auto v = mAttributes.value(name);
        if (v.isEmpty() || v == u"0" || v == u"false")
            return false;
        if (v == u"1" || v == u"true")
            return true;
        fail(QStringLiteral("bad flag in %1").arg(name));
        return false;
    }

    void fail(const QString &problem)
    {
        if (mError.isEmpty())
            mError = problem;
    }
    const QString &error() const { return mError; }

private:
    const QXmlStreamAttributes &mAttributes;
    QString mError;
};

// Walks a settings document of the given kind and hands every row to
// `readRow`, which returns an error text or an empty string.
template<class ReadRow>
Status readDocument(const QString &path, SettingsKind kind, ReadRow readRow)
{
    const auto failWith = [&](const QString &problem) {
        return Status::error(Status::Code::Corrupt, QStringLiteral("%1 is corrupt (%2)").arg(path, problem));
    };
    const Result<QByteArray> bytes = readInputFile(path, kMaxSettingsFileSize);
    if (!bytes) {
        const Status &why = bytes.status();
        // Not a file, too large: the message says it; else the reason.
        if (why.is(Status::Code::NotAFile) || why.is(Status::Code::TooLarge))
            return Status::error(why.code(), why.message());
        return Status::error(why.code(), QStringLiteral("cannot open %1: %2").arg(path, why.detail()));
    }
    QXmlStreamReader xml(*bytes);
    if (!xml.readNextStartElement())
        return failWith(xml.hasError() ? xml.errorString() : QStringLiteral("no document"));
    if (xml.name() != QLatin1String(kRootElement))
        return failWith(QStringLiteral("not a settings file"));
    const auto attrs = xml.attributes();
    if (attrs.value("table") != tableName(kind))
        return failWith(QStringLiteral("not a %1 table").arg(tableName(kind)));
    bool versionOk = false;
    // Versions above `kSettingsFormatVersion` are accepted too: 3 passes, while 0, "1.0" and a
    // missing attribute are refused.
    const int version = attrs.value("version").toInt(&versionOk);
    if (!versionOk || version < 1)
        return failWith(QStringLiteral("bad version"));

    // This returns false at the end of the root element and also on a parse error; the check after
    // the loop is what tells a finished document from a broken one.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String(kRowElement)) {
            // Later versions may add other elements; they are not ours to read.
            xml.skipCurrentElement();
            continue;
        }
        // Copied before the text is read, because `readElementText` moves the reader on to the
        // row's end tag, where the attributes are gone.
        const QXmlStreamAttributes rowAttrs = xml.attributes();
        RowReader row(rowAttrs);
        const QString content = xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (xml.hasError())
            break;
        // The callback reports through `row` alone; a return value is not used. It appends its row
        // even when a field failed, so callers must drop their rows when the status is not ok.
        readRow(row, content);
        if (!row.error().isEmpty())
            return failWith(QStringLiteral("row %1: %2").arg(xml.lineNumber()).arg(row.error()));
    }
    if (xml.hasError())
        return failWith(QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    return Status::ok();
}

// Writes a whole document safely (built in memory, then written and synced).
template<class WriteRows>
Status writeDocument(const QString &path, SettingsKind kind, WriteRows writeRows)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(kRootElement);
    xml.writeAttribute("table", tableName(kind));
    xml.writeAttribute("version", QString::number(kSettingsFormatVersion));
    // Runs inside the open root element. The callback must close each element it starts, or the
    // `writeEndElement` below would close that one instead of the root.
    writeRows(xml);
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError())
        return Status::error(Status::Code::WriteFailed, QStringLiteral("cannot write %1").arg(path));
    if (const Status s = saveFileSafely(path, bytes); !s)
        return Status::error(s.code(), s.message());
    return Status::ok();
}

// A null image gives no bytes and so an empty row text, which `readGraphicFile` takes as a row
// without a picture. Such a row therefore survives a save and a load.
QByteArray imageToPng(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString folderOrProgramFolder(const QString &folder)
{
    return folder.isEmpty() ? programFolder() : withSlash(folder);
}

} // namespace

// A new kind needs a case here, in `tableName` and in `countSettingsRows`; without one here
// `SettingsFiles::path` would return the bare folder.
QString settingsFileName(SettingsKind kind)
{
    switch (kind) {
    case SettingsKind::Graphic:
        return QLatin1String(kGraphicFileName);
    case SettingsKind::Param:
        return QLatin1String(kParamFileName);
    case SettingsKind::Control:
        return QLatin1String(kControlFileName);
    }
    return QString();
}

Result<std::vector<GraphRow>> readGraphicFile(const QString &path)
{
    std::vector<GraphRow> rows;
    const Status read = readDocument(
        path, SettingsKind::Graphic,
        [&](RowReader &r, const QString &content) {
            GraphRow row;
            row.Graphicnr = r.number("Graphicnr", true);
            row.Type = r.text("Type");
            // Decoding is lenient here: characters outside the base64 alphabet are passed over, so
            // damage is left for the PNG load to notice. No bytes at all is valid and leaves the
            // picture null.
            const QByteArray png = QByteArray::fromBase64(content.trimmed().toLatin1());
            if (!png.isEmpty() && !row.Graphic.loadFromData(png, "PNG"))
                r.fail(QStringLiteral("bad picture"));
            rows.push_back(std::move(row));
        });
    if (!read)
        return read;
    return rows;
}

Result<std::vector<ParamRow>> readParamFile(const QString &path)
{
    std::vector<ParamRow> rows;
    const Status read = readDocument(
        path, SettingsKind::Param,
        [&](RowReader &r, const QString &) {
            ParamRow row;
            row.Type = r.text("Type");
            row.Filled = r.flag("Filled");
            // `Color` is the one number in the three tables that may be missing; it then reads as
            // 0.
            row.Color = r.number("Color", false);
            row.Htext = r.text("Htext");
            rows.push_back(std::move(row));
        });
    if (!read)
        return read;
    return rows;
}

// Only `TypeCount` has to be present, and its range is not checked here. The limits are applied by
// `FillControlDataset`, so `countSettingsRows` also counts rows that a load would leave out.
Result<std::vector<ControlRow>> readControlFile(const QString &path)
{
    std::vector<ControlRow> rows;
    const Status read = readDocument(
        path, SettingsKind::Control,
        [&](RowReader &r, const QString &) {
            ControlRow row;
            row.Type = r.text("Type");
            row.TypeCount = r.number("TypeCount", true);
            row.LoginName = r.text("LoginName");
            row.ComputerName = r.text("ComputerName");
            row.InfoString = r.text("InfoString");
            row.InfoValue = r.text("InfoValue");
            rows.push_back(std::move(row));
        });
    if (!read)
        return read;
    return rows;
}

Status writeGraphicFile(const QString &path, const std::vector<GraphRow> &rows)
{
    return writeDocument(path, SettingsKind::Graphic, [&](QXmlStreamWriter &xml) {
        for (const GraphRow &row : rows) {
            xml.writeStartElement(kRowElement);
            xml.writeAttribute("Graphicnr", QString::number(row.Graphicnr));
            writeText(xml, "Type", row.Type);
            // The attributes have to be written before this: once text is written the start tag is
            // closed and can take no more of them.
            xml.writeCharacters(QString::fromLatin1(imageToPng(row.Graphic).toBase64()));
            xml.writeEndElement();
        }
    });
}

Status writeParamFile(const QString &path, const std::vector<ParamRow> &rows)
{
    return writeDocument(path, SettingsKind::Param, [&](QXmlStreamWriter &xml) {
        for (const ParamRow &row : rows) {
            xml.writeStartElement(kRowElement);
            writeText(xml, "Type", row.Type);
            xml.writeAttribute("Filled", row.Filled ? "1" : "0");
            xml.writeAttribute("Color", QString::number(row.Color));
            writeText(xml, "Htext", row.Htext);
            xml.writeEndElement();
        }
    });
}

Status writeControlFile(const QString &path, const std::vector<ControlRow> &rows)
{
    return writeDocument(path, SettingsKind::Control, [&](QXmlStreamWriter &xml) {
        for (const ControlRow &row : rows) {
            xml.writeStartElement(kRowElement);
            writeText(xml, "Type", row.Type);
            xml.writeAttribute("TypeCount", QString::number(row.TypeCount));
            writeText(xml, "LoginName", row.LoginName);
            writeText(xml, "ComputerName", row.ComputerName);
            writeText(xml, "InfoString", row.InfoString);
            writeText(xml, "InfoValue", row.InfoValue);
            xml.writeEndElement();
        }
    });
}

// The result is a valid document for the readers, but `countSettingsRows` gives 0 for it, and
// `firststart` replaces such a file when it finds one.
Status writeEmptySettingsFile(const QString &path, SettingsKind kind)
{
    return writeDocument(path, kind, [](QXmlStreamWriter &) {});
}

// Runs the full reader, pictures included, so a number as answer also means that every row parsed.
// The caller can thus tell a damaged file (an error) from an empty one (0).
Result<qsizetype> countSettingsRows(const QString &path, SettingsKind kind)
{
    const auto count = [&](auto read) -> Result<qsizetype> {
        const auto rows = read(path);
        if (!rows)
            return rows.status();
        return qsizetype(rows->size());
    };
    switch (kind) {
    case SettingsKind::Graphic:
        return count(readGraphicFile);
    case SettingsKind::Param:
        return count(readParamFile);
    case SettingsKind::Control:
        return count(readControlFile);
    }
    return Status::error(Status::Code::Invalid, QStringLiteral("unknown settings file kind"));
}

// ---------------------------------------------------------------------------

SettingsFiles::SettingsFiles(const QString &dataFolder, const QString &controlFolder)
    : mDataFolder(folderOrProgramFolder(dataFolder)), mControlFolder(folderOrProgramFolder(controlFolder))
{
}

QString SettingsFiles::path(SettingsKind kind) const
{
    return (kind == SettingsKind::Control ? mControlFolder : mDataFolder) + settingsFileName(kind);
}

namespace {

// Replaces the rows of `table` by those of the file; rows `keep` turns down
// are left out with the message it gives.
template<class Table, class Row, class Keep>
Result<QStringList> fillTable(Table &table, const QString &path,
                              Result<std::vector<Row>> (*read)(const QString &), Keep keep)
{
    // Has to come before the read, so that the early return below leaves no rows of an earlier
    // load behind.
    table.clear();
    Result<std::vector<Row>> rows = read(path);
    if (!rows)
        return rows.status();
    QStringList messages;
    for (Row &row : *rows) {
        // `keep` looks at the row before it is moved into the table, and an empty answer accepts
        // it. A refusal does not stop the load; the texts add up, one for each refused row.
        if (const QString refusal = keep(row); refusal.isEmpty())
            table.set(std::move(row));
        else
            messages.append(refusal);
    }
    return messages;
}

const auto keepAll = [](const auto &) { return QString(); };

} // namespace

Result<QStringList> SettingsFiles::FillGraphDataset(GraphDataSet &graphics) const
{
    return fillTable(graphics, path(SettingsKind::Graphic), readGraphicFile, keepAll);
}

Result<QStringList> SettingsFiles::FillParamDataset(ParamDataSet &params) const
{
    return fillTable(params, path(SettingsKind::Param), readParamFile, keepAll);
}

Result<QStringList> SettingsFiles::FillControlDataset(ControlDataSet &control) const
{
    return fillTable(control, path(SettingsKind::Control), readControlFile, [](const ControlRow &row) {
        // Both limits are inclusive: a `TypeCount` of 100 is kept, 101 and -1 are refused. Refused
        // rows are not in the table, so a later `SaveControlDataset` drops them from the file as
        // well.
        const bool valid = testfield(row.Type) && testfield(row.LoginName) && testfield(row.ComputerName)
                           && row.TypeCount >= 0 && row.TypeCount <= 100;
        return valid ? QString() : QString::fromLatin1(kControlRowMessage);
    });
}

// The file is replaced as a whole, not merged, so the table must have been filled first; saving an
// unfilled one leaves a file without rows.
Status SettingsFiles::SaveParamDataset(const ParamDataSet &params) const
{
    return writeParamFile(path(SettingsKind::Param), params.rows());
}

Status SettingsFiles::SaveControlDataset(const ControlDataSet &control) const
{
    return writeControlFile(path(SettingsKind::Control), control.rows());
}

Status SettingsFiles::SaveGraphDataset(const GraphDataSet &graphics) const
{
    return writeGraphicFile(path(SettingsKind::Graphic), graphics.rows());
}

SettingsClaim::SettingsClaim(const QString &dataFolder)
    : mPath(withSlash(dataFolder) + QStringLiteral(".pitchlore-settings-lock"))
{
}

// Defined here because `unique_ptr` needs the complete `QLockFile` type to delete it, and the
// header only declares that class. Destroying the lock object gives up the claim.
SettingsClaim::~SettingsClaim() = default;

Status SettingsClaim::acquire()
{
    if (mLock)
        return {};
    // A claim of a living process is never stolen.
    Result<std::unique_ptr<QLockFile>> lock = takeLockFile(
        mPath, 0, 0,
        QStringLiteral("Soccer Pitchlore is running with the data folder %1: close it first").arg(QFileInfo(mPath).path()));
    if (!lock)
        return lock.status();
    // Set only after success, so a non-null `mLock` means the claim is held, and a failed attempt
    // can be repeated.
    mLock = std::move(lock).value();
    return {};
}

} // namespace pitchlore
