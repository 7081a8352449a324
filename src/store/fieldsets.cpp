#include "store/fieldsets.h"

#include "store/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace pitchlore {

namespace {

// Only a name that stays inside the program folder can name a set.
bool isPlainFolderName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".")
           && name != QLatin1String("..") && !name.contains(QChar(0));
}

qsizetype trailingDigitsStart(const QString &text)
{
    // Gives the index of the first trailing digit, or the text's size when there is none, so
    // left() and mid() at that index are valid either way.
    qsizetype i = text.size();
    while (i > 0 && text[i - 1] >= u'0' && text[i - 1] <= u'9')
        --i;
    return i;
}

Result<QStringList> readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Status::error(Status::Code::ReadFailed,
                             QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

// The description files that have their folder beside them.
QStringList describedSets(const QString &programFolder)
{
    QStringList names;
    if (programFolder.isEmpty())
        return names;
    const QDir dir(programFolder);
    for (const QFileInfo &plg : dir.entryInfoList({QStringLiteral("*.plg")}, QDir::Files)) {
        // Takes off the four characters of ".plg".
        const QString base = plg.fileName().chopped(4);
        if (QFileInfo(dir.filePath(base)).isDir())
            names << plg.filePath();
    }
    return names;
}

} // namespace

QStringList fieldSetEntries(const QString &programFolder)
{
    QStringList entries;
    for (const QString &path : describedSets(programFolder)) {
        const Result<QStringList> lines = readLines(path);
        if (!lines || lines.value().size() < 2)
            continue;
        // The entry shows this line, not the file name, while fieldSetDescription opens a file by
        // set name; the two must agree for the description to be found.
        const QString name = lines.value().at(1).trimmed();
        if (!isPlainFolderName(name))
            continue;
        const qsizetype digits = trailingDigitsStart(name);
        // "Grass12" becomes "Grass - 12", and a name without digits, "Grass", becomes "Grass - ".
        // joinedFieldSetName relies on the separator being exactly three characters.
        entries << name.left(digits) + QStringLiteral(" - ") + name.mid(digits);
    }
    // Sorted as text, so "Grass - 10" comes before "Grass - 2".
    entries.sort();
    return entries;
}

bool hasFieldSets(const QString &programFolder)
{
    // Does not read the files, so this can be true while fieldSetEntries is empty.
    return !describedSets(programFolder).isEmpty();
}

QString joinedFieldSetName(const QString &entry)
{
    const qsizetype digits = trailingDigitsStart(entry);
    // Too short to hold the separator. Otherwise "Grass - 12" has its digits at 8, and left(5)
    // plus mid(8) gives "Grass12".
    if (digits < 3)
        return entry;
    return entry.left(digits - 3) + entry.mid(digits);
}

FieldSetName splitFieldSetName(const QString &name)
{
    const qsizetype digits = trailingDigitsStart(name);
    return {name.left(digits), name.mid(digits).toInt()};
}

Result<QStringList> fieldSetDescription(const QString &programFolder, const QString &setName)
{
    if (!isPlainFolderName(setName))
        return Status::error(Status::Code::Invalid, QStringLiteral("%1 is not a field set").arg(setName));
    Result<QStringList> lines = readLines(withSlash(programFolder) + setName + QStringLiteral(".plg"));
    if (!lines)
        return lines;
    // A file with two lines or fewer gives an empty list, not an error.
    return lines.value().mid(2);
}

} // namespace pitchlore
