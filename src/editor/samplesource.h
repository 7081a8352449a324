#pragma once

#include "store/status.h"
#include "store/tables.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace pitchlore {

// The sample plays shipped as "initsplays.bak" are written from a readable
// source: one text file per play in data/sampleplays/ (the format is
// described in the README there). A play is told the way a coach tells it:
// where players, balls and equipment stand in the first step, then per step
// who passes, runs, dribbles, screens or shoots. The compiler draws the
// lines from the players and balls and carries everything to where the
// lines end into the next step, so lines and positions cannot disagree.

struct SamplePlay
{
    PlayRow info;                     // key and information lines
    QList<SequenceRow> sequences;     // Sequence 1 … n, Drawingnr = Sequence
    QList<PartRow> parts;             // every drawing's records in storage order
    QString sourceFile;
};

// One source text; fileName is used in the messages. A failure's message says
// "file:line: what is wrong".
Result<SamplePlay> compileSamplePlay(const QString &source, const QString &fileName);
// Every "*.txt" of a folder, in catalogue order (type, category, name); keys
// must be unique.
Result<QList<SamplePlay>> compileSampleFolder(const QString &folder);

// The backup file of the plays: version line, "Backup   = " + count and one
// keyed play block per play.
QByteArray sampleBackupBytes(const QList<SamplePlay> &plays);
// The exchange file of one play.
QByteArray sampleExchangeBytes(const SamplePlay &play);

} // namespace pitchlore
