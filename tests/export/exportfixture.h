#pragma once

#include "export/exportformat.h"
#include "store/playdatabase.h"
#include "store/tables.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QStringList>
#include <QTemporaryDir>

namespace pitchlore::test {

// A play folder in a scratch directory with plays made in code: sequence n
// uses drawing n with a field record (template 13) as its first part.
class PlayFolder
{
public:
    QTemporaryDir dir;

    struct Sequence
    {
        QString text;
        bool animationOnly = false;
        int extraColours = 0; // players with colours of their own
        QString fieldSet;     // the field-set picture the field is drawn from
    };

    void store(const PlayKey &key, const QList<Sequence> &sequences)
    {
        Tables t;
        PlayDatabase db(t, dir.path());
        ClearPlayTables(t);
        int n = 0;
        for (const Sequence &s : sequences) {
            ++n;
            AddSequence(t.SequenceDataSet, n, n, s.animationOnly);
            t.SequenceDataSet.modify(t.SequenceDataSet.find(n), [&](SequenceRow &row) { row.Text = s.text; });
            PartRow court;
            court.Drawingnr = n;
            court.Partnr = 1;
            court.Type = QStringLiteral("Court");
            court.Graphicnr = 13;
            court.tekst = s.fieldSet;
            t.PartsDataSet.insert(court);
            for (int c = 0; c < s.extraColours; ++c) {
                PartRow player;
                player.Drawingnr = n;
                player.Partnr = 2 + c;
                player.Type = QStringLiteral("Circle");
                player.x1 = 20 + 10 * (c % 30);
                player.y1 = 40 + 12 * (c / 30);
                // Two new colours per player (colour and second colour).
                player.color = 0x010203 * (2 * c + 1) + 0x400000;
                player.color2 = 0x030201 * (2 * c + 2) + 0x004000;
                t.PartsDataSet.insert(player);
            }
        }
        ASSERT_TRUE(db.DBUpdate(key).isOk());
    }

    ExportSource playSource(const QString &type, const QString &category, const QString &play) const
    {
        ExportSource s;
        s.folder = dir.path();
        s.type = type;
        s.category = category;
        s.plays = {play};
        return s;
    }

    ExportSource categorySource(const QString &type, const QString &category, const QStringList &plays) const
    {
        ExportSource s = playSource(type, category, QString());
        s.plays = plays;
        s.categoryMode = true;
        return s;
    }
};

// Every file below a folder, relative, sorted (hidden ones too).
inline QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace pitchlore::test
