// Files the user names: what is not a regular file is refused at once (a
// pipe without a writer never blocks), sizes above the caps are refused
// before reading, and every reader of such a file goes through the same
// opening.
#include "store/inputfile.h"
#include "store/playfile.h"
#include "store/playimport.h"
#include "store/settingsfiles.h"

#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace pitchlore;
using pitchlore::test::writeAll;

namespace {

// A folder holding one input of each awkward kind.
struct Inputs
{
    QTemporaryDir dir;
    QString fifo = dir.filePath("pipe.kvt");
    QString folder = dir.filePath("folder.kvt");
    QString missing = dir.filePath("missing.kvt");
    Inputs()
    {
        if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
            std::abort();
        QDir().mkpath(folder);
    }
    // A file of `size` bytes that takes no disk space (a hole reads as zeros).
    QString sparse(const QString &name, const QByteArray &start, qint64 size)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(start) != start.size() || !f.resize(size))
            std::abort();
        return path;
    }
};

} // namespace

TEST(InputFile, RefusesWhatIsNotARegularFileAtOnce)
{
    Inputs in;
    const struct
    {
        const char *what;
        QString path;
        Status::Code code;
        QString message;
    } cases[] = {
        {"pipe", in.fifo, Status::Code::NotAFile, in.fifo + " is not a file"},
        {"folder", in.folder, Status::Code::NotAFile, in.folder + " is not a file"},
        {"missing", in.missing, Status::Code::NotFound, "Cannot open " + in.missing + ": No such file or directory"},
    };
    for (const auto &c : cases) {
        const Result<QByteArray> r = readInputFile(c.path, kMaxPlayFileSize);
        ASSERT_FALSE(r.isOk()) << c.what;
        EXPECT_EQ(r.status().code(), c.code) << c.what;
        EXPECT_EQ(r.status().message(), c.message) << c.what;
    }
}

TEST(InputFile, ReadsARegularFileWholeUpToItsCap)
{
    Inputs in;
    const QString path = in.dir.filePath("small.kvt");
    const QByteArray bytes("Version  = Soccer Pitchlore 0.7\r\nno line end at the end");
    writeAll(path, bytes);
    const Result<QByteArray> whole = readInputFile(path, bytes.size());
    ASSERT_TRUE(whole.isOk()) << whole.status().message().toStdString();
    EXPECT_EQ(*whole, bytes);

    const Result<QByteArray> over = readInputFile(path, bytes.size() - 1);
    ASSERT_FALSE(over.isOk());
    EXPECT_EQ(over.status().code(), Status::Code::TooLarge);
    EXPECT_TRUE(over.status().message().startsWith(path + " is too large")) << over.status().message().toStdString();

    Result<InputFile> file = InputFile::open(path);
    ASSERT_TRUE(file.isOk());
    EXPECT_EQ(file->size(), bytes.size());
    EXPECT_EQ(file->head(7), "Version");
    EXPECT_EQ(file->head(1000), bytes) << "a head longer than the file is the file";
}

// Every reader of a file the user names says what is wrong, without waiting
// on a pipe or taking a huge file in.
TEST(InputFile, EveryReaderOfAUserFileRefusesPipesFoldersAndHugeFiles)
{
    Inputs in;
    const QByteArray version("Version  = Soccer Pitchlore 0.7\r\n");
    const QString hugePlay = in.sparse("huge.kvt", version, kMaxPlayFileSize + 1);
    const QString hugeSettings = in.sparse("sparam.xml", "<?xml version=\"1.0\"?>", kMaxSettingsFileSize + 1);

    // dump, render and convert read through readPlayFile.
    for (const QString &path : {in.fifo, in.folder}) {
        Tables t;
        const Result<PlayRow> r = readPlayFile(path, t);
        EXPECT_FALSE(r.isOk());
        EXPECT_EQ(r.status().message(), path + " is not a file");
    }
    {
        Tables t;
        const Result<PlayRow> r = readPlayFile(hugePlay, t);
        EXPECT_FALSE(r.isOk());
        EXPECT_TRUE(r.status().message().startsWith(hugePlay + " is too large")) << r.status().message().toStdString();
    }

    // import: the kind of file, then the exchange or backup reader.
    QTemporaryDir folder;
    Tables t;
    PlayDatabase db(t, folder.path());
    FixedConflictResolver resolver({ConflictAnswer::Skip, {}});
    for (const QString &path : {in.fifo, in.folder}) {
        const ImportResult r = openPlayFile(db, t, path, resolver);
        EXPECT_EQ(r.status.code(), Status::Code::Failed);
        EXPECT_EQ(r.status.message(), path + " is not a file");
    }
    {
        const ImportResult r = importExchangeFile(db, t, hugePlay, resolver);
        EXPECT_EQ(r.status.code(), Status::Code::Failed);
        EXPECT_TRUE(r.status.message().startsWith(hugePlay + " is too large")) << r.status.message().toStdString();
        const ImportResult viaKind = openPlayFile(db, t, hugePlay, resolver);
        EXPECT_TRUE(viaKind.status.message().startsWith(hugePlay + " is too large")) << viaKind.status.message().toStdString();
    }

    // settings -d: the settings file of a folder.
    const Status fifo = countSettingsRows(in.fifo, SettingsKind::Param).status();
    EXPECT_FALSE(fifo.isOk());
    EXPECT_EQ(fifo.message(), in.fifo + " is not a file");
    const Status huge = countSettingsRows(hugeSettings, SettingsKind::Param).status();
    EXPECT_FALSE(huge.isOk());
    EXPECT_TRUE(huge.message().startsWith(hugeSettings + " is too large")) << huge.message().toStdString();
}

TEST(InputFile, AnOverlongIntroLineIsReportedAsSuch)
{
    // An intro line longer than any line the format allows (a hole of zeros
    // without a line end), in an exchange file and in a data file.
    Inputs in;
    const QByteArray start("Version  = Soccer Pitchlore 0.7\r\nIntro    = \r\n");
    const qint64 size = start.size() + LineReader::kMaxLineLength + 16;
    const QString exchange = in.sparse("long.kvt", start, size);
    const QString data = in.sparse("long.dat", start, size);

    Tables t;
    const Status keyed = readPlayFile(exchange, t).status();
    EXPECT_EQ(keyed.code(), Status::Code::Corrupt);
    EXPECT_TRUE(keyed.message().contains("line 3: unreadable or overlong line")) << keyed.message().toStdString();
    EXPECT_FALSE(keyed.message().contains("ends inside the intro")) << keyed.message().toStdString();

    const Status dat = readPlayFile(data, t).status();
    EXPECT_EQ(dat.code(), Status::Code::Corrupt);
    EXPECT_TRUE(dat.message().contains("line 3: unreadable or overlong line")) << dat.message().toStdString();
}
