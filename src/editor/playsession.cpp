#include "editor/playsession.h"

#include "richtext/cp1252.h"
#include "store/inputfile.h"
#include "store/partchains.h"
#include "store/playmanagement.h"
#include "store/settings.h"

#include <QFileInfo>

namespace pitchlore {

PlaySession::PlaySession(Tables &tables) : mTables(tables) {}

PlaySession::~PlaySession() = default;

void PlaySession::open(const QString &playFolder)
{
    mDatabase = std::make_unique<PlayDatabase>(mTables, playFolder);
    mCurrent = {};
    mModified = false;
}

void PlaySession::close()
{
    mDatabase.reset();
}

void PlaySession::notify(Notice notice, const QString &text) const
{
    if (mNotify)
        mNotify(notice, text);
}

void PlaySession::want(const PlayKey &key)
{
    mWanted = key;
    mSelectWanted = true;
}

void PlaySession::wantNothing()
{
    mWanted = {};
    mSelectWanted = false;
}

bool PlaySession::storeAs(const PlayKey &key)
{
    const Result<Written> stored = mDatabase->DBUpdate(key);
    if (!stored)
        notify(Notice::Critical, stored.status().message());
    return stored.isOk();
}

void PlaySession::storeCurrent()
{
    // A play that was only looked at is never written: its dates and bytes
    // stay as they are.
    if (mDatabase && hasPlay() && mModified && storeAs(mCurrent))
        mModified = false;
}

void PlaySession::adopt(const PlayKey &key)
{
    mCurrent = key;
    mModified = false;
    want(key);
}

void PlaySession::storeNewPlay(const PlayKey &key)
{
    if (mDatabase)
        storeAs(key);
    mCurrent = key;
    mModified = false;
}

bool PlaySession::switchTo(const PlayKey &key)
{
    if (key == mCurrent)
        return true;
    if (mModified)
        storeCurrent();
    mCurrent = key;
    mModified = false;
    if (!hasPlay() || !mDatabase) {
        ClearPlayTables(mTables);
        return true;
    }
    const Result<PlayRow> read = mDatabase->FillSequenceDataset(mCurrent);
    if (read) {
        // Polygons left with fewer than three corners by an old file are
        // dropped here, once, so every picture of the play agrees.
        DeleteBrokenPolygons(mTables.PartsDataSet);
        return true;
    }
    notify(Notice::Information, read.status().message());
    // A missing file only needs a fresh catalogue; a corrupt one is retired
    // to its backup name first.
    if (const Status r = mDatabase->refreshdb(read.status().is(Status::Code::Corrupt) ? key : PlayKey{}); !r)
        notify(Notice::Critical, r.message());
    // No half of the old play stands in for the one that failed.
    ClearPlayTables(mTables);
    mCurrent = {};
    mSelectWanted = false;
    return false;
}

bool PlaySession::deleteCurrent()
{
    const PlayKey doomed = mCurrent;
    mWanted = {};
    mCurrent = {};
    mDatabase->FillPlayDataset();
    const PlayKey next = playAfterDeleting(mTables.PlayDataSet, doomed);
    if (const Status r = mDatabase->DeletePlay(doomed); !r)
        notify(Notice::Critical, r.message());
    ClearPlayTables(mTables);
    mModified = false;
    if (mDatabase->nodrill())
        return true;
    want(next);
    return false;
}

bool PlaySession::backupReminderDue(int startCounter) const
{
    const bool remind = ReadParam(mTables.ParamDataSet, keys::Backup).flag;
    return remind && startCounter > 0 && startCounter % kReminderInterval == 0;
}

bool PlaySession::samplePlaysOffered(int startCounter, int createdFiles, bool catalogueEmpty,
                                     const QString &sampleFile)
{
    return (createdFiles >= 3 || catalogueEmpty) && QFileInfo::exists(sampleFile) && startCounter <= 5;
}

Result<TextFileContent> readTextFile(const QString &path)
{
    // The user names any path here: a pipe, a folder or a giant file is
    // refused the same way as when opening a play file.
    const Result<QByteArray> bytes = readInputFile(path, kMaxPlayFileSize);
    if (!bytes)
        return bytes.status();
    QStringList lines = fromCp1252(*bytes).split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    TextFileContent content;
    QStringList rich;
    for (const QString &line : std::as_const(lines)) {
        if (!rich.isEmpty() || line.startsWith(u"{\\rtf"))
            rich.append(line);
        else
            content.lines.append(line);
    }
    content.richText = rich.join(QStringLiteral("\r\n"));
    return content;
}

} // namespace pitchlore
