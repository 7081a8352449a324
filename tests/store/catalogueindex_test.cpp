// The catalogue's index against the plain walk over the rows that it
// replaces: on random keys (many differing only in case, some outside
// ASCII), every lookup, insert, change, removal and sort must give what the
// walk gives.
#include "store/tables.h"

#include "common/playrows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace pitchlore;
using pitchlore::test::rowOf;

namespace {

// The lookup the index replaces: the first row whose three key parts equal
// the key's without regard to case.
qsizetype walkFind(const PlayDataSet &plays, const PlayKey &key)
{
    for (qsizetype i = 0; i < plays.size(); ++i) {
        const PlayRow &r = plays.at(i);
        if (sameText(r.Playtype, key.Playtype) && sameText(r.Category, key.Category)
            && sameText(r.Drillname, key.Drillname))
            return i;
    }
    return -1;
}

class RandomKeys
{
public:
    explicit RandomKeys(unsigned seed) : mRandom(seed) {}

    // Short texts from a small alphabet, so keys repeat and collide in case;
    // the letters outside ASCII fold too (Ä/ä, É/é, Ÿ/ÿ, Ω/ω).
    QString text(int maxLength)
    {
        static const QString kLetters = QStringLiteral("aAbBzZ0 _\u00e4\u00c4\u00e9\u00c9\u00ff\u0178\u00df\u03a9\u03c9");
        const int n = int(mRandom() % unsigned(maxLength + 1));
        QString s;
        for (int i = 0; i < n; ++i)
            s += kLetters[qsizetype(mRandom() % unsigned(kLetters.size()))];
        return s;
    }
    // Names long enough to be hashed in blocks of four letters and a rest.
    PlayKey key() { return {text(2), text(2), text(mRandom() % 4 ? 3 : 10)}; }
    // The key with the case of some of its letters changed.
    PlayKey recased(const PlayKey &key)
    {
        const auto flip = [this](QString s) {
            for (QChar &c : s) {
                if (mRandom() % 2)
                    c = c.isUpper() ? c.toLower() : c.toUpper();
            }
            return s;
        };
        return {flip(key.Playtype), flip(key.Category), flip(key.Drillname)};
    }
    unsigned next(unsigned below) { return unsigned(mRandom() % below); }

private:
    std::mt19937 mRandom;
};

// Every key met so far, recased, and a few new ones: the index and the walk
// must agree on each.
void expectSameLookups(const PlayDataSet &plays, const std::vector<PlayKey> &keys, RandomKeys &random)
{
    for (const PlayKey &k : keys) {
        for (const PlayKey &probe : {k, random.recased(k), random.key()}) {
            ASSERT_EQ(plays.find(probe), walkFind(plays, probe))
                << probe.Playtype.toStdString() << "/" << probe.Category.toStdString() << "/"
                << probe.Drillname.toStdString();
            ASSERT_EQ(PlayExists(plays, probe), walkFind(plays, probe) >= 0);
        }
    }
}

} // namespace

TEST(CatalogueIndex, AgreesWithTheWalkThroughEveryChange)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        RandomKeys random(seed);
        PlayDataSet plays;
        std::vector<PlayKey> keys;

        // Inserts: a key already there in any case is refused, as the walk says.
        for (int i = 0; i < 300; ++i) {
            const PlayKey k = random.next(3) == 0 && !keys.empty() ? random.recased(keys[random.next(unsigned(keys.size()))])
                                                                  : random.key();
            const bool known = walkFind(plays, k) >= 0;
            const bool required = !k.Category.isEmpty() && !k.Drillname.isEmpty();
            const qsizetype at = plays.insert(rowOf(k));
            ASSERT_EQ(at >= 0, !known && required);
            if (at >= 0)
                ASSERT_EQ(at, plays.size() - 1);
            keys.push_back(k);
        }
        expectSameLookups(plays, keys, random);

        // The sort: the order of compareText on type, category and name.
        std::vector<PlayRow> expected(plays.begin(), plays.end());
        std::stable_sort(expected.begin(), expected.end(), [](const PlayRow &a, const PlayRow &b) {
            if (int c = compareText(a.Playtype, b.Playtype))
                return c < 0;
            if (int c = compareText(a.Category, b.Category))
                return c < 0;
            return compareText(a.Drillname, b.Drillname) < 0;
        });
        plays.sortByKey();
        ASSERT_EQ(plays.size(), qsizetype(expected.size()));
        for (qsizetype i = 0; i < plays.size(); ++i)
            ASSERT_TRUE(plays.at(i).key().matches(expected[std::size_t(i)].key()) && plays.at(i).Drillname == expected[std::size_t(i)].Drillname);
        expectSameLookups(plays, keys, random);

        // Changes in place: a new case of the same key, a new key, a key
        // equal to another row's (the walk then finds the first of them).
        for (int i = 0; i < 40 && !plays.isEmpty(); ++i) {
            const qsizetype row = qsizetype(random.next(unsigned(plays.size())));
            const PlayKey k = random.next(2) ? random.recased(plays.at(row).key()) : random.key();
            plays.modify(row, [&](PlayRow &r) { r = rowOf(k); });
            keys.push_back(k);
            expectSameLookups(plays, {k, plays.at(row).key()}, random);
        }
        expectSameLookups(plays, keys, random);

        // Removals.
        for (int i = 0; i < 40 && !plays.isEmpty(); ++i)
            plays.removeAt(qsizetype(random.next(unsigned(plays.size()))));
        expectSameLookups(plays, keys, random);

        // A whole new catalogue at once keeps the first row of each key.
        std::vector<PlayRow> rows;
        for (const PlayKey &k : keys)
            rows.push_back(rowOf(random.next(2) ? random.recased(k) : k));
        PlayDataSet walked;
        for (const PlayRow &r : rows) {
            if (!r.Category.isEmpty() && !r.Drillname.isEmpty() && walkFind(walked, r.key()) < 0)
                walked.insert(r);
        }
        plays.assign(rows);
        ASSERT_EQ(plays.size(), walked.size());
        for (qsizetype i = 0; i < plays.size(); ++i)
            ASSERT_EQ(plays.at(i).Drillname, walked.at(i).Drillname);
        expectSameLookups(plays, keys, random);

        // The same rows in runs (the folders of a scan): a key keeps its row
        // of the last run, within a run its first, and the rows kept stay in
        // the order they came.
        std::vector<std::size_t> runStarts{0};
        while (runStarts.back() < rows.size())
            runStarts.push_back(runStarts.back() + 1 + random.next(40));
        runStarts.pop_back();
        std::vector<bool> winner(rows.size(), false);
        PlayDataSet winners;
        for (std::size_t run = runStarts.size(); run-- > 0;) {
            const std::size_t end = run + 1 < runStarts.size() ? runStarts[run + 1] : rows.size();
            for (std::size_t i = runStarts[run]; i < end; ++i) {
                const PlayRow &r = rows[i];
                if (!r.Category.isEmpty() && !r.Drillname.isEmpty() && walkFind(winners, r.key()) < 0) {
                    winners.insert(r);
                    winner[i] = true;
                }
            }
        }
        plays.assign(rows, runStarts);
        std::vector<QString> expectedNames;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (winner[i])
                expectedNames.push_back(rows[i].Playtype + u'/' + rows[i].Category + u'/' + rows[i].Drillname);
        }
        ASSERT_EQ(plays.size(), qsizetype(expectedNames.size()));
        for (qsizetype i = 0; i < plays.size(); ++i) {
            const PlayRow &r = plays.at(i);
            ASSERT_EQ(r.Playtype + u'/' + r.Category + u'/' + r.Drillname, expectedNames[std::size_t(i)]);
        }
        expectSameLookups(plays, keys, random);

        plays.clear();
        expectSameLookups(plays, keys, random);
    }
}

TEST(CatalogueIndex, KeysLongerThanTheColumnsAreNotFound)
{
    // Rows are cut to the column widths; a lookup with the uncut key does
    // not find them, as the walk does not.
    PlayDataSet plays;
    const PlayKey longKey{QStringLiteral("Drill"), QStringLiteral("Passing"), QString(60, u'n')};
    ASSERT_GE(plays.insert(rowOf(longKey)), 0);
    EXPECT_EQ(plays.find(longKey), walkFind(plays, longKey));
    const PlayKey cut{QStringLiteral("DRILL"), QStringLiteral("passing"), QString(50, u'N')};
    EXPECT_EQ(plays.find(cut), 0);
}
