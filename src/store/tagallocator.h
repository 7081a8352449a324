#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace pitchlore {

// Tag numbers for the records a file reader meets without one, with the
// result of NewTagnr (the identity of the matching element of the previous
// sequence when it is still free in this one, else the largest tag + 1), but
// in constant time per record: the readers add records in file order, so the
// largest tag, the tags used in the current drawing and, per (type, symbol
// number), the next candidate of the previous drawing can be kept as they go.
// A play of thousands of elements (or a hostile file) then reads in linear time.
class TagAllocator
{
public:
    // Call before the first record of each sequence, in order 1, 2, 3 ...
    void beginSequence(int sequence);
    // The tag a record of this type and symbol number gets when it has none.
    int newTagnr(const QString &type, int graphicnr);
    // Every record read, with its final tag, in storage order.
    void add(const QString &type, int graphicnr, int tagnr);

private:
    struct Candidates
    {
        QList<int> tags;
        qsizetype next = 0;
    };
    struct Record
    {
        QString type;
        int graphicnr;
        int tagnr;
    };

    int mSequence = 0;
    int mHighest = 0;
    // Tags of the current drawing, gathered only once a record without a tag
    // asks for one (most files carry every tag).
    QSet<int> mUsed;
    bool mUsedReady = false;
    QList<Record> mCurrent;       // records of the current drawing
    QList<Record> mPreviousRecords;
    bool mPreviousReady = false;
    QHash<QString, Candidates> mPrevious; // previous drawing, by type and number
};

} // namespace pitchlore
