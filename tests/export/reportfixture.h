#pragma once

#include "export/reportplays.h"
#include "richtext/plaintextrtf.h"
#include "store/playdatabase.h"
#include "store/tables.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pitchlore::test {

// The output of one of the poppler tools (pdfinfo, pdftotext, pdfimages).
inline QString popplerOutput(const QString &tool, const QStringList &args)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(60000))
        return QStringLiteral("<%1 did not finish>").arg(tool);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One field of pdfinfo, e.g. "Pages" or "Title".
inline QString pdfInfoField(const QString &pdf, const QString &field)
{
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(field)),
                                  QRegularExpression::MultilineOption);
    return line.match(popplerOutput(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

inline QString pdfText(const QString &pdf, int firstPage = 0, int lastPage = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (firstPage > 0)
        args << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0)
        args << QStringLiteral("-l") << QString::number(lastPage);
    args << pdf << QStringLiteral("-");
    return popplerOutput(QStringLiteral("pdftotext"), args);
}

struct PdfImage
{
    int page = 0;
    int width = 0;
    int height = 0;
    QString encoding;
};

// The pictures of a PDF as `pdfimages -list` lists them (masks left out).
inline QList<PdfImage> pdfImages(const QString &pdf)
{
    QList<PdfImage> images;
    const QStringList lines = popplerOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n');
    for (const QString &line : lines.mid(2)) {
        const QStringList f = line.simplified().split(u' ');
        if (f.size() < 9 || f.at(2) != u"image")
            continue;
        images.append({f.at(0).toInt(), f.at(3).toInt(), f.at(4).toInt(), f.at(8)});
    }
    return images;
}

// A play of `texts.size()` sequences, each with one player and the given
// plain text (in the editor's RTF), stored in the play folder of db.
inline void storePlay(PlayDatabase &db, Tables &t, const PlayKey &key, const QStringList &texts,
                      const QList<int> &animationOnly = {})
{
    ClearPlayTables(t);
    for (int i = 0; i < texts.size(); ++i) {
        AddSequence(t.SequenceDataSet, i + 1, i + 1, animationOnly.contains(i + 1));
        const qsizetype row = t.SequenceDataSet.find(i + 1);
        const QString text = texts.at(i);
        t.SequenceDataSet.modify(row, [&](SequenceRow &r) { r.Text = plainTextToRtf(text, QStringLiteral("Arial"), 10); });
        PartRow player;
        player.Drawingnr = i + 1;
        player.Partnr = 1;
        player.Type = QStringLiteral("Circle");
        player.x1 = 100 + 10 * i;
        player.y1 = 200;
        t.PartsDataSet.insert(player);
    }
    ASSERT_TRUE(db.DBUpdate(key).isOk());
}

// `count` numbered lines, "<prefix> line 1" ...
inline QString numberedLines(const QString &prefix, int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("%1 line %2").arg(prefix).arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

// A play folder to store plays in and a folder for the documents.
class ReportFolders : public ::testing::Test
{
protected:
    ReportPlays source(const QList<PlayKey> &plays) const
    {
        ReportPlays s;
        s.playFolder = mPlays.path();
        s.plays = plays;
        return s;
    }
    QString out(const QString &name) const { return mOut.filePath(name); }

    QTemporaryDir mPlays, mOut;
    Tables mTables;
    PlayDatabase mDb{mTables, mPlays.path()};
};

} // namespace pitchlore::test
