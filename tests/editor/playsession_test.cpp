/*
 * Runs a play session on real play files in a temporary folder and checks which play the tables
 * hold, when it is written back and what the user is told. A test seeds its files first, then
 * opens the session on the folder and switches, stores or deletes plays. A freshly seeded play has
 * no backup file, so a backup appearing later shows that the play was stored again or taken away.
 * Messages to the user are collected in a list through the notify callback. The last two tests
 * need no session and cover the reading of text files.
 */
#include "editor/playsession.h"

#include "common/testsupport.h"
#include "editor/sequences.h"
#include "richtext/plaintextrtf.h"
#include "store/playfile.h"
#include "store/inputfile.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

using namespace pitchlore;
using pitchlore::test::readAll;
using pitchlore::test::writeAll;

namespace {

const PlayKey kRondo{"Drill", "Passing", "Rondo"};
const PlayKey kSquare{"Drill", "Passing", "Square"};
const PlayKey kWall{"Drill", "Passing", "Wall pass"};

// A play folder with plays in it and a session over it that records what it
// tells the user.
struct SessionFixture
{
    // The order of the members matters, as they are initialised from top to bottom: the folder
    // needs the directory's path, and the session needs the tables. The folder ends in a slash
    // because file names are appended to it directly.
    QTemporaryDir dir;
    QString folder = dir.path() + u'/';
    Tables tables;
    PlaySession session{tables};
    QList<std::pair<PlaySession::Notice, QString>> notices;

    SessionFixture()
    {
        // The callback keeps a pointer to this fixture, so a fixture must not be copied or moved
        // once it is built.
        session.setNotify([this](PlaySession::Notice n, const QString &text) { notices.append({n, text}); });
    }

    void seed(const PlayKey &key, int sequences = 1)
    {
        // Writes the play through tables and a database of its own, so the session's tables stay
        // untouched and a test can tell what the session itself has read.
        Tables t;
        PlayDatabase db(t, folder);
        for (int n = 1; n <= sequences; ++n) {
            SequenceRow row;
            row.Sequence = n;
            row.Drawingnr = n;
            row.Text = plainTextToRtf(QStringLiteral("Sequence %1").arg(n), QStringLiteral("Arial"), 10);
            t.SequenceDataSet.insert(row);
            PartRow court;
            court.Drawingnr = n;
            court.Partnr = 1;
            court.Type = QStringLiteral("Court");
            court.color2 = -1;
            t.PartsDataSet.insert(court);
        }
        // A failed ASSERT leaves only this method. The test is marked as failed but carries on
        // with the file missing.
        ASSERT_TRUE(db.DBUpdate(key).isOk());
    }

    // Both paths come from the session's own database, so the session has to be opened before they
    // are asked for.
    QString file(const PlayKey &key) const { return session.database()->playFilePath(key); }
    QString backup(const PlayKey &key) const { return session.database()->playBackupPath(key); }
};

} // namespace

TEST(PlaySession, SwitchingStoresTheCurrentPlayOnlyWhenModified)
{
    SessionFixture f;
    f.seed(kRondo, 2);
    f.seed(kSquare, 2);
    f.session.open(f.folder);
    ASSERT_TRUE(f.session.switchTo(kRondo));
    EXPECT_TRUE(f.session.current().matches(kRondo));
    EXPECT_EQ(f.tables.SequenceDataSet.size(), 2);

    // Only looked at: switching away leaves its file alone.
    ASSERT_TRUE(f.session.switchTo(kSquare));
    // Seeding wrote the file once and left no backup. A second store would have made one, so its
    // absence shows that Rondo was not written.
    EXPECT_FALSE(QFile::exists(f.backup(kRondo)));

    // Changed: stored before the other play is read.
    SetAnimationOnly(f.tables.SequenceDataSet, 2, true);
    f.session.setModified();
    ASSERT_TRUE(f.session.switchTo(kRondo));
    EXPECT_FALSE(f.session.isModified());
    EXPECT_TRUE(QFile::exists(f.backup(kSquare)));
    // Reads the file into separate tables, because the session's tables already hold Rondo at this
    // point.
    Tables stored;
    ASSERT_TRUE(readPlayDataFile(f.file(kSquare), stored, "Square").isOk());
    EXPECT_TRUE(IsAnimationOnly(stored.SequenceDataSet, 2));
    EXPECT_FALSE(IsAnimationOnly(f.tables.SequenceDataSet, 2)) << "the tables hold Rondo again";

    // The same play again is not read again: unstored changes stay.
    SetAnimationOnly(f.tables.SequenceDataSet, 2, true);
    // Sequence 2 is marked in the tables but not stored. Had the switch read the file again, the
    // mark would be lost, and had it stored the play, the modified flag would be cleared.
    f.session.setModified();
    ASSERT_TRUE(f.session.switchTo(kRondo));
    EXPECT_TRUE(f.session.isModified());
    EXPECT_TRUE(IsAnimationOnly(f.tables.SequenceDataSet, 2));
    EXPECT_TRUE(f.notices.isEmpty());
}

TEST(PlaySession, AnUnreadablePlayIsReportedAndTheCatalogueRefreshed)
{
    struct Case
    {
        const char *name;
        bool corrupt; // else the file vanished
        const char *text;
    };
    const Case cases[] = {
        {"file cut short", true, "corrupt"},
        {"file gone", false, "Play not found, play list will be refreshed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages the files, so each gets a new folder and session.
        SessionFixture f;
        f.seed(kRondo);
        f.seed(kSquare);
        f.session.open(f.folder);
        // Fills the catalogue with both plays beforehand. Otherwise the single entry expected at
        // the end would not show that Square was taken out.
        f.session.database()->FillPlayDataset();
        ASSERT_TRUE(f.session.switchTo(kRondo));
        const QString path = f.file(kSquare);
        if (c.corrupt) {
            QByteArray bytes = readAll(path);
            // Cuts the file just before its first "Nr_seq", so the beginning remains but the data
            // that should follow is missing.
            bytes.truncate(bytes.indexOf("Nr_seq"));
            writeAll(path, bytes);
        } else {
            ASSERT_TRUE(QFile::remove(path));
        }
        // Square is asked for explicitly, so the check on selectsWanted below shows that the
        // failure withdraws the wish.
        f.session.want(kSquare);
        EXPECT_FALSE(f.session.switchTo(kSquare));
        ASSERT_EQ(f.notices.size(), 1);
        EXPECT_EQ(f.notices[0].first, PlaySession::Notice::Information);
        EXPECT_TRUE(f.notices[0].second.contains(QString::fromLatin1(c.text))) << f.notices[0].second.toStdString();
        // After the failure no play is current and the tables are empty, although Rondo was loaded
        // before. The session does not go back to the earlier play.
        EXPECT_TRUE(f.session.current().Drillname.isEmpty());
        EXPECT_FALSE(f.session.selectsWanted());
        EXPECT_TRUE(f.tables.SequenceDataSet.isEmpty());
        EXPECT_FALSE(QFile::exists(path));
        // A corrupt file is kept under its backup name; the catalogue lists
        // only the play that is left either way.
        EXPECT_EQ(QFile::exists(f.backup(kSquare)), c.corrupt);
        ASSERT_EQ(f.tables.PlayDataSet.size(), 1);
        EXPECT_TRUE(f.tables.PlayDataSet.contains(kRondo));
    }
}

TEST(PlaySession, DeletingWantsTheNextPlayUntilNoneIsLeft)
{
    SessionFixture f;
    f.seed(kRondo);
    f.seed(kSquare);
    f.session.open(f.folder);
    ASSERT_TRUE(f.session.switchTo(kRondo));
    // Unstored changes do not keep the play from being deleted. The flag must be cleared with it,
    // since a switch stores the tables while it is set.
    f.session.setModified();

    // The result tells whether the catalogue has become empty. Here Square is left, so it is false
    // and Square becomes the wanted play; the second deletion returns true.
    EXPECT_FALSE(f.session.deleteCurrent());
    EXPECT_FALSE(QFile::exists(f.file(kRondo)));
    EXPECT_TRUE(QFile::exists(f.backup(kRondo)));
    EXPECT_TRUE(f.session.wanted().matches(kSquare));
    EXPECT_TRUE(f.session.selectsWanted());
    EXPECT_TRUE(f.session.current().Drillname.isEmpty());
    EXPECT_FALSE(f.session.isModified());
    EXPECT_TRUE(f.tables.SequenceDataSet.isEmpty());

    ASSERT_TRUE(f.session.switchTo(kSquare));
    EXPECT_TRUE(f.session.deleteCurrent()) << "the catalogue is empty now";
    EXPECT_TRUE(f.tables.PlayDataSet.isEmpty());
    EXPECT_TRUE(f.notices.isEmpty());
}

TEST(PlaySession, ANewPlayIsStoredAndBecomesCurrent)
{
    SessionFixture f;
    f.seed(kRondo);
    f.session.open(f.folder);
    ASSERT_TRUE(f.session.switchTo(kRondo));
    // The add-play dialog leaves the new play in the tables.
    f.session.storeNewPlay(kWall);
    EXPECT_TRUE(f.session.current().matches(kWall));
    EXPECT_FALSE(f.session.isModified());
    EXPECT_TRUE(QFile::exists(f.file(kWall)));

    // A play made in the tables by a command is adopted without storing.
    f.session.adopt(kSquare);
    EXPECT_TRUE(f.session.current().matches(kSquare));
    EXPECT_TRUE(f.session.wanted().matches(kSquare));
    EXPECT_TRUE(f.session.selectsWanted());
    EXPECT_FALSE(QFile::exists(f.file(kSquare)));
    // Square has no file here, so this can succeed only because the session sees that the play is
    // already current and reads nothing.
    EXPECT_TRUE(f.session.switchTo(kSquare)) << "already current: nothing to read";
}

TEST(PlaySession, AFailedStoreIsReportedAsAnError)
{
    SessionFixture f;
    f.seed(kRondo);
    f.session.open(f.folder);
    ASSERT_TRUE(f.session.switchTo(kRondo));
    // A file where the play's folder should be: nothing can be stored there.
    const PlayKey other{"Play", "Attack", "Overlap"};
    writeAll(f.folder + "data/" + PlayDatabase::pairName(other), "in the way");
    f.session.storeNewPlay(other);
    ASSERT_EQ(f.notices.size(), 1);
    EXPECT_EQ(f.notices[0].first, PlaySession::Notice::Critical);
    EXPECT_FALSE(f.notices[0].second.isEmpty());
}

TEST(PlaySession, StartRulesForTheBackupReminderAndTheSamplePlays)
{
    SessionFixture f;
    struct Reminder
    {
        bool setting;
        int counter;
        bool due;
    };
    const Reminder reminders[] = {
        {true, 25, true}, {true, 50, true}, {true, 24, false}, {true, 26, false},
        {true, 0, false}, {false, 25, false},
    };
    // The reminder is due only with the setting on and at a positive multiple of 25: 25 and 50
    // count, while 24, 26 and 0 do not.
    for (const Reminder &r : reminders) {
        WriteParam(f.tables.ParamDataSet, keys::Backup, "", r.setting, 0);
        EXPECT_EQ(f.session.backupReminderDue(r.counter), r.due) << r.setting << " " << r.counter;
    }

    const QString samples = f.folder + "initsplays.bak";
    writeAll(samples, "Version  = Soccer Pitchlore 0.7\r\n");
    // The sample plays are offered within the first five starts, if at least three settings files
    // were created or there is no play, and only if the sample file exists. The counter limit wins
    // over an empty catalogue, as the row with 6 shows.
    struct Offer
    {
        int counter;
        int createdFiles;
        bool empty;
        bool exists;
        bool offered;
    };
    const Offer offers[] = {
        {1, 4, false, true, true},  // the settings files were just made
        {1, 3, false, true, true},  {1, 2, false, true, false}, // a repaired file is no first start
        {3, 0, true, true, true},   // no play at all
        {6, 4, true, true, false},  // after the first five starts: never
        {1, 4, true, false, false}, // nothing shipped to offer
    };
    for (const Offer &o : offers) {
        EXPECT_EQ(PlaySession::samplePlaysOffered(o.counter, o.createdFiles, o.empty,
                                                  o.exists ? samples : f.folder + "missing.bak"),
                  o.offered)
            << o.counter << " " << o.createdFiles << " " << o.empty << " " << o.exists;
    }
}

TEST(PlaySession, ATextFileGivesItsLinesAndTheRichTextFromTheFirstRtfLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    // The byte e9 is an accented e in Latin-1 and is not valid UTF-8 here, so the lines must be
    // decoded as single-byte text.
    writeAll(path, "First line\r\nSecond \xe9t\xe9\r\n{\\rtf1 Bold}\r\n\\par more}\r\n");
    const Result<TextFileContent> read = readTextFile(path);
    ASSERT_TRUE(read) << read.status().message().toStdString();
    EXPECT_EQ(read->lines, (QStringList{"First line", QString::fromUtf8("Second \u00e9t\u00e9")}));
    // Once a line starts the rich text, the rest belongs to it, including lines that look plain.
    // The line breaks between them are kept and the final one is dropped.
    EXPECT_EQ(read->richText, "{\\rtf1 Bold}\r\n\\par more}");

    writeAll(path, "Only plain\n");
    EXPECT_EQ(readTextFile(path)->lines, QStringList{"Only plain"});
    EXPECT_TRUE(readTextFile(path)->richText.isEmpty());

    const Result<TextFileContent> missing = readTextFile(dir.filePath("gone.txt"));
    ASSERT_FALSE(missing);
    // Only the beginning is compared, as the reason after the colon comes from the system and can
    // differ.
    EXPECT_TRUE(missing.status().message().startsWith("Cannot open " + dir.filePath("gone.txt") + ": "));
}

TEST(PlaySession, ATextFileThatIsNoPlainFileOrTooLargeIsRefusedUnread)
{
    QTemporaryDir dir;
    // A pipe without a writer would block a plain open forever.
    const QString fifo = dir.filePath("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir.filePath("huge.txt");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxPlayFileSize + 1)); // sparse: costs no disk
    }
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {fifo, fifo + " is not a file"},
        {dir.path(), dir.path() + " is not a file"},
        {huge, huge + " is too large (more than 64 MB)"},
    };
    for (const auto &c : cases) {
        const Result<TextFileContent> read = readTextFile(c.path);
        ASSERT_FALSE(read) << c.path.toStdString();
        EXPECT_EQ(read.status().message(), c.message);
    }
}
