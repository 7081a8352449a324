#include "store/tagallocator.h"

#include <algorithm>

namespace pitchlore {

namespace {
QString candidateKey(const QString &type, int graphicnr)
{
    // Types are compared exactly, as NewTagnr does.
    return QString::number(graphicnr) + QLatin1Char('\x1f') + type;
}
} // namespace

void TagAllocator::beginSequence(int sequence)
{
    mSequence = sequence;
    // Most files carry their tags; the candidates are sorted out only when a
    // record without one comes.
    // The lists trade places, so neither has to grow again.
    mPreviousRecords.swap(mCurrent);
    mCurrent.clear();
    if (mPreviousReady)
        mPrevious.clear();
    mPreviousReady = false;
    if (mUsedReady)
        mUsed.clear();
    mUsedReady = false;
}

int TagAllocator::newTagnr(const QString &type, int graphicnr)
{
    if (mSequence != 1) {
        if (!mPreviousReady) {
            for (const Record &r : std::as_const(mPreviousRecords))
                mPrevious[candidateKey(r.type, r.graphicnr)].tags.append(r.tagnr);
            mPreviousReady = true;
        }
        if (!mUsedReady) {
            for (const Record &r : std::as_const(mCurrent))
                mUsed.insert(r.tagnr);
            mUsedReady = true;
        }
        const auto it = mPrevious.find(candidateKey(type, graphicnr));
        if (it != mPrevious.end()) {
            Candidates &c = it.value();
            // Tags of the current drawing are only ever added, so a candidate
            // found used stays used and the cursor never has to step back.
            while (c.next < c.tags.size() && mUsed.contains(c.tags[c.next]))
                ++c.next;
            if (c.next < c.tags.size())
                return c.tags[c.next];
        }
    }
    // Wraps around at the top of the range instead of overflowing.
    return int(unsigned(mHighest) + 1u);
}

void TagAllocator::add(const QString &type, int graphicnr, int tagnr)
{
    mHighest = std::max(mHighest, tagnr);
    if (mUsedReady)
        mUsed.insert(tagnr);
    mCurrent.append({type, graphicnr, tagnr});
}

} // namespace pitchlore
