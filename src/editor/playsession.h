#pragma once

#include "store/playdatabase.h"
#include "store/status.h"
#include "store/tables.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pitchlore {

// The document of the program: the play folder's catalogue, the play being
// shown and edited, its sequence, whether it holds changes not stored yet,
// and the rules for storing it and moving between plays. The main window
// shows the session and forwards the user's commands to it; tests drive it
// without a window.
class PlaySession
{
public:
    // Messages for the user, with the program's own words; the window shows
    // them in an information or error box.
    enum class Notice { Information, Critical };
    using Notify = std::function<void(Notice notice, const QString &text)>;

    explicit PlaySession(Tables &tables);
    ~PlaySession();
    PlaySession(const PlaySession &) = delete;
    PlaySession &operator=(const PlaySession &) = delete;

    void setNotify(Notify notify) { mNotify = std::move(notify); }

    // The catalogue of a play folder. Closing forgets it without storing.
    void open(const QString &playFolder);
    void close();
    bool isOpen() const { return mDatabase != nullptr; }
    PlayDatabase *database() const { return mDatabase.get(); }
    Tables &tables() { return mTables; }

    // The play in the tables (empty when none) and its shown sequence.
    const PlayKey &current() const { return mCurrent; }
    bool hasPlay() const { return !mCurrent.Category.isEmpty() && !mCurrent.Drillname.isEmpty(); }
    int sequence() const { return mSequence; }
    void setSequence(int sequence) { mSequence = sequence; }
    bool isModified() const { return mModified; }
    void setModified(bool modified = true) { mModified = modified; }

    // The play the browser lands on when it is filled next (after a play was
    // made, copied, imported or deleted); `selectsWanted` until it did.
    const PlayKey &wanted() const { return mWanted; }
    bool selectsWanted() const { return mSelectWanted; }
    void want(const PlayKey &key);
    void wantNothing();
    void landed() { mSelectWanted = false; }

    // Writes the current play to its file when it was changed; errors go to
    // the user.
    void storeCurrent();
    // The tables hold `key` already (made, copied or imported into them):
    // it becomes the current play, unmodified, and is wanted.
    void adopt(const PlayKey &key);
    // The tables no longer hold the current play: the next switch reads it.
    void forget() { mCurrent = {}; }

    // Shows another play: a modified current play is stored first, then
    // `key` is read. When it cannot be read the user is told, a corrupt file
    // is retired to its backup name, the catalogue is scanned again and
    // false is returned: the session then holds no play and the browser is
    // to be filled again. Switching to the current play does nothing.
    bool switchTo(const PlayKey &key);

    // "&New Play...": stores the play the add-play dialog made in the tables
    // and makes it current.
    void storeNewPlay(const PlayKey &key);

    // "&Delete Play" after the user agreed: the current play's file becomes
    // its backup, the tables are emptied, and the play after it in the
    // catalogue is wanted. True when the catalogue is empty afterwards.
    bool deleteCurrent();

    // Start-up rules. The backup reminder comes every 25th start while the
    // "Backup" setting is on; the sample plays are offered in the first five
    // starts when the settings files were just made or there is no play.
    static constexpr int kReminderInterval = 25;
    bool backupReminderDue(int startCounter) const;
    static bool samplePlaysOffered(int startCounter, int createdFiles, bool catalogueEmpty,
                                   const QString &sampleFile);

private:
    void notify(Notice notice, const QString &text) const;
    bool storeAs(const PlayKey &key);

    Tables &mTables;
    std::unique_ptr<PlayDatabase> mDatabase;
    Notify mNotify;
    PlayKey mCurrent;
    PlayKey mWanted;
    bool mSelectWanted = false;
    bool mModified = false;
    int mSequence = 0;
};

// A text or RTF file opened on the text tab: plain lines are appended to the
// text; from a line starting "{\rtf" on, the rest is one rich text.
struct TextFileContent
{
    QStringList lines;
    QString richText;
};
Result<TextFileContent> readTextFile(const QString &path);

} // namespace pitchlore
