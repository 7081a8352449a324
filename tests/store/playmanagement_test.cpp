/*
 * Checks the rules for naming a copied play, the copy and rename themselves, the choice of play
 * after a deletion, and the play information helpers. The naming, deletion and information tests
 * work on a catalogue built in memory by catalogueOf. The copy tests need real files: twoSequences
 * fills the open tables, DBUpdate stores them under a key, and FillPlayDataset then lists what the
 * folder holds. copyPlay changes those same tables, so a snapshot has to be taken before it runs,
 * and a second FillPlayDataset is needed to see its effect on disk.
 */
#include "store/playmanagement.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace pitchlore;

namespace {

const PlayKey kRondo{"Drill", "Passing", "Rondo"};

// Sorting at the end lets a test name its keys in any order, as CopyCheck does with Rondo before
// Give and go.
PlayDataSet catalogueOf(std::initializer_list<PlayKey> keys)
{
    PlayDataSet c;
    for (const PlayKey &k : keys)
        c.insert(PlayRow::withKey(k));
    c.sortByKey();
    return c;
}

// Two sequences (drawings 3 and 7) with a field and a player each.
void twoSequences(Tables &t)
{
    ClearPlayTables(t);
    int s = 0;
    // Sequence 1 gets drawing 3 and sequence 2 gets drawing 7, so a sequence number used by
    // mistake as a drawing number finds no parts. The flag differs between the two as well, so
    // swapped sequences would show.
    for (int drawing : {3, 7}) {
        ++s;
        AddSequence(t.SequenceDataSet, s, drawing, s == 2);
        t.SequenceDataSet.modify(t.SequenceDataSet.find(s), [&](SequenceRow &r) {
            r.Text = QStringLiteral("text %1").arg(s);
            r.Focus = QStringLiteral("focus");
            r.Extra2 = QStringLiteral("x");
        });
        for (int p = 1; p <= 2; ++p) {
            PartRow part;
            part.Drawingnr = drawing;
            part.Partnr = p;
            part.Type = p == 1 ? QStringLiteral("Court") : QStringLiteral("Circle");
            // x1 becomes 11 and 12 in the first sequence, 21 and 22 in the second. No two parts
            // are equal, so a part copied to the wrong place fails the comparison.
            part.x1 = qint16(10 * s + p);
            part.tagnr = 40 + p;
            part.tekst = QStringLiteral("t");
            t.PartsDataSet.insert(part);
        }
    }
}

} // namespace

TEST(CopyCheck, MessagesInTheDialogsOrder)
{
    const PlayDataSet catalogue = catalogueOf({kRondo, {"Drill", "Passing", "Give and go"}});
    struct Case
    {
        QString type, category, name, message;
    };
    // An empty message means the target is accepted. Names are compared after tidying and without
    // regard to case: "passing" with "rondo." counts as the source itself, and "GIVE AND GO" as
    // the other stored play. Play/Passing/Rondo is accepted because the type is part of the key.
    const QList<Case> cases = {
        {"Drill", "Passing", "it's", "Play name contains characters which are not allowed"},
        {"Drill", "Passing", "  ..", "Please fill in the new play name"},
        {"Drill", "pass|ing", "Other", "Category name contains characters which are not allowed"},
        {"Drill", " ", "Other", "Please select or fill the Category"},
        {"Drill", "passing", "rondo.", "The Category and Play name have not changed no modifications will be made"},
        {"Drill", "Passing", "GIVE AND GO", "Play name in this category already exists please modify"},
        {"Play", "Passing", "Rondo", ""},
        {"Drill", "finishing", "  RONDO two.. ", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const CopyCheck check = checkCopyTarget(catalogue, kRondo, c.type, c.category, c.name);
        EXPECT_EQ(check.status.message(), c.message);
    }
    // The returned key holds the tidied names: outer spaces and trailing dots go, the first letter
    // becomes a capital and the rest small, so "  RONDO two.. " gives "Rondo two".
    const CopyCheck ok = checkCopyTarget(catalogue, kRondo, "Drill", "finishing", "  RONDO two.. ");
    EXPECT_EQ(ok.key.Category, QStringLiteral("Finishing"));
    EXPECT_EQ(ok.key.Drillname, QStringLiteral("Rondo two"));
    EXPECT_TRUE(checkCopyTarget(catalogue, kRondo, "Drill", "Passing", "Rondo").unchanged);
}

TEST(CopyPlay, CopyGetsFreshDrawingsKeepsEverythingElseAndLeavesTheSource)
{
    QTemporaryDir dir;
    Tables t;
    PlayDatabase db(t, dir.path());
    twoSequences(t);
    // The play has to be on disk before the scan, or the catalogue would have no row for find to
    // return below.
    ASSERT_TRUE(db.DBUpdate(kRondo).isOk());
    db.FillPlayDataset();
    // These values are set in the catalogue row only, after the file was written. The copy can get
    // them only from the tables in memory.
    t.PlayDataSet.modify(t.PlayDataSet.find(kRondo), [](PlayRow &r) {
        r.Quality = 4;
        r.Subcat1 = QStringLiteral("Warm up");
    });
    // A full copy of the tables, because copyPlay puts the new drawing numbers into t itself.
    const Tables before = t;

    const PlayKey target{"Template", "Passing", "Rondo model"};
    int steps = 0;
    ASSERT_TRUE(copyPlay(db, t, CopyMode::Template, kRondo, target, [&](int, int) { ++steps; }).isOk());
    // The progress callback runs twice for a play of two sequences.
    EXPECT_EQ(steps, 2);
    ASSERT_EQ(t.SequenceDataSet.size(), 2);
    // Differing from the old number is not enough: two sequences sharing one new number would mix
    // their parts. The set must therefore end with two members.
    QSet<int> drawings;
    for (qsizetype i = 0; i < 2; ++i) {
        const SequenceRow &a = before.SequenceDataSet.at(i), &b = t.SequenceDataSet.at(i);
        EXPECT_NE(a.Drawingnr, b.Drawingnr);
        drawings.insert(b.Drawingnr);
        EXPECT_EQ(a.Sequence, b.Sequence);
        EXPECT_EQ(a.Animationonly, b.Animationonly);
        EXPECT_EQ(a.Text, b.Text);
        EXPECT_EQ(a.Focus, b.Focus);
        EXPECT_EQ(a.Extra2, b.Extra2);
    }
    EXPECT_EQ(drawings.size(), 2);
    ASSERT_EQ(t.PartsDataSet.size(), before.PartsDataSet.size());
    for (qsizetype i = 0; i < t.PartsDataSet.size(); ++i) {
        PartRow copy = t.PartsDataSet.at(i);
        // With the old drawing number put back, the whole rows can be compared, so a change in any
        // other compared field of a part is caught.
        copy.Drawingnr = before.PartsDataSet.at(i).Drawingnr;
        EXPECT_EQ(copy, before.PartsDataSet.at(i));
    }

    // Reading the folder again shows that the quality and subcategory reached the new file and
    // were not just left in memory.
    db.FillPlayDataset();
    const qsizetype row = t.PlayDataSet.find(target);
    ASSERT_GE(row, 0);
    EXPECT_EQ(t.PlayDataSet.at(row).Quality, 4);
    EXPECT_EQ(t.PlayDataSet.at(row).Subcat1, QStringLiteral("Warm up"));
    EXPECT_TRUE(t.PlayDataSet.contains(kRondo));
    // A backup of the source would mean that it had been replaced or removed, which a template
    // copy must not do.
    EXPECT_FALSE(QFile::exists(db.playBackupPath(kRondo)));
}

TEST(CopyPlay, RenameLeavesTheOldFileAsItsBackup)
{
    QTemporaryDir dir;
    Tables t;
    PlayDatabase db(t, dir.path());
    twoSequences(t);
    ASSERT_TRUE(db.DBUpdate(kRondo).isOk());
    db.FillPlayDataset();
    const PlayKey target{"Drill", "Possession", "Rondo 4v1"};
    ASSERT_TRUE(copyPlay(db, t, CopyMode::Rename, kRondo, target).isOk());
    db.FillPlayDataset();
    EXPECT_FALSE(t.PlayDataSet.contains(kRondo));
    EXPECT_TRUE(t.PlayDataSet.contains(target));
    // The old play leaves the catalogue because its file is no longer at the play path; the backup
    // path holds a file instead.
    EXPECT_TRUE(QFile::exists(db.playBackupPath(kRondo)));
    EXPECT_FALSE(QFile::exists(db.playFilePath(kRondo)));
}

TEST(DeletePlay, NextPlayInCatalogueOrderWrappingToTheFirst)
{
    // In key order these are a, b, c: type is compared first, then category. Deleting c, the last,
    // goes round to a, and deleting the only play gives an empty key.
    const PlayKey a{"Drill", "A", "One"}, b{"Drill", "B", "Two"}, c{"Play", "A", "Three"};
    const PlayDataSet catalogue = catalogueOf({a, b, c});
    EXPECT_TRUE(playAfterDeleting(catalogue, a).matches(b));
    EXPECT_TRUE(playAfterDeleting(catalogue, c).matches(a));
    EXPECT_TRUE(playAfterDeleting(catalogueOf({a}), a).Drillname.isEmpty());
}

TEST(PlayInfo, SubcategoriesNumbersAndWriting)
{
    PlayDataSet catalogue = catalogueOf({kRondo, {"Drill", "Shooting", "Volley"}, {"Play", "Attack", "X"}});
    // The choices are the categories of the given type, so Attack, which belongs to Play, is left
    // out, and "None" closes the list. A current value that is no longer a category is kept just
    // before "None", and "None" itself is not listed twice.
    EXPECT_EQ(subcategoryChoices(catalogue, "Drill", ""), (QStringList{"Passing", "Shooting", "None"}));
    EXPECT_EQ(subcategoryChoices(catalogue, "Drill", "Old one"),
              (QStringList{"Passing", "Shooting", "Old one", "None"}));
    EXPECT_EQ(subcategoryChoices(catalogue, "Drill", "None"), (QStringList{"Passing", "Shooting", "None"}));
    EXPECT_EQ(subcategorySelection(""), QStringLiteral("None"));

    // Numbers are held within 0 and 100, and text that is no number becomes 0.
    EXPECT_EQ(correctedInfoNumber("150"), QStringLiteral("100"));
    EXPECT_EQ(correctedInfoNumber("-3"), QStringLiteral("0"));
    EXPECT_EQ(correctedInfoNumber("abc"), QStringLiteral("0"));
    EXPECT_EQ(correctedInfoNumber("12"), QStringLiteral("12"));

    PlayInformation info;
    info.Quality = 3;
    info.Nrplayers = 11;
    info.Subcat1 = QStringLiteral("None");
    writePlayInformation(catalogue, kRondo, info);
    info.Quality = 0; // none checked: the stored quality stays
    info.Nrballs = 2;
    // The second write still carries 11 players from the first, so only the quality tests that a
    // zero is passed over.
    writePlayInformation(catalogue, kRondo, info);
    const PlayInformation back = readPlayInformation(catalogue, kRondo);
    EXPECT_EQ(back.Quality, 3);
    EXPECT_EQ(back.Nrplayers, 11);
    EXPECT_EQ(back.Nrballs, 2);
    EXPECT_EQ(back.Subcat1, QStringLiteral("None"));
}
