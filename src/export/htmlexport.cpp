/*
 * Exports plays as HTML with a still picture per published sequence, either on one page or as an
 * index with a page per play. Pictures are first written to a temporary folder and page texts are
 * kept in memory, and after the last play is done putInPlace moves the pictures and then saves the
 * pages. A cancel or a failed play thus leaves existing pages and pictures as they were. The steps
 * share state in the exporter's members, so prepareFolders has to come before anything that stages
 * a file.
 */
#include "export/htmlexport.h"

#include "export/exportsource.h"
#include "export/htmlpage.h"
#include "export/picture.h"
#include "export/webnames.h"
#include "richtext/cp1252.h"
#include "richtext/rtfhtml.h"
#include "store/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace pitchlore {
namespace {

// Scale of the sequence pictures on the pages. It goes with the smoothing settings for scale 1,
// not with smoothing2x.
constexpr double kWebScale = 0.9;

// Serves a single run. It keeps references to the source and the options, so both must outlive it.
class HtmlExporter
{
public:
    // Touches no files. The path is made absolute because the page, image and staging folders are
    // all derived from it.
    HtmlExporter(const ExportSource &source, ExportOptions &options, const QString &path,
                 const ExportProgress &progress)
        : mSource(source)
        , mOptions(options)
        , mPath(QFileInfo(path).absoluteFilePath())
        , mProgress(progress)
    {
        mLook.width = options.pageWidth;
        mLook.plainText = options.plainText;
        mExt = options.pngPictures ? QStringLiteral(".png") : QStringLiteral(".jpg");
        mKeys = source.keys();
        mMany = source.categoryMode || source.listMode;
        // A list's pages are titled by the list, a category's by the category.
        mTitle = source.listMode ? source.listName : source.category;
    }

    ~HtmlExporter()
    {
        // A folder made for pictures that never arrived goes again.
        if (mCreatedImageFolder && !mDone)
            QDir().rmdir(mImageFolder);
    }

    Status run()
    {
        if (mKeys.isEmpty())
            return Status::error(Status::Code::NotFound, QStringLiteral("There is no play to export"));
        if (const Status prepared = prepareFolders(); !prepared)
            return prepared;
        // The header pictures are made once and shared by all pages. They are staged like the
        // others, but their links already carry the prefix of the final image folder.
        if (mOptions.header) {
            const Result<HeaderPictures> pictures =
                writeHeaderPictures(mOptions.logoPath, mLook.width, mOptions.pngPictures, stagingFolder(), mSrcPrefix);
            if (!pictures)
                return pictures.status();
            mHeader = *pictures;
            // An empty link means that there is no such picture. The file name is cut from the
            // link because putInPlace works with bare names.
            for (const QString &src : {mHeader.logoSrc, mHeader.lineSrc})
                if (!src.isEmpty())
                    mStaged.append(QFileInfo(src).fileName());
        }
        // A single play gets one page whatever onePage says; the option matters only for a
        // category or a list.
        const Status written = mMany && !mOptions.onePage ? writePagePerPlay() : writeOnePage();
        if (!written)
            return written;
        // Reached only when every play was written and staged without an error or a cancel.
        return putInPlace();
    }

private:
    // Valid only after prepareFolders, which creates mStaging.
    QString stagingFolder() const { return mStaging->path() + u'/'; }

    Status prepareFolders()
    {
        const QFileInfo page(mPath);
        mPageFolder = page.absolutePath() + u'/';
        const PageImageFolder images = pageImageFolder(mPath);
        mImageFolder = images.folder;
        mSrcPrefix = images.srcPrefix;
        // Noted before the staging folder is tried, so the destructor can remove a new image
        // folder even when that fails.
        mCreatedImageFolder = images.created;
        // Made beside the page and not in the system's temporary folder, so a folder that cannot
        // be written to is found before any picture is rendered. QTemporaryDir replaces the XXXXXX
        // to get a unique name and deletes the folder when destroyed.
        mStaging = std::make_unique<QTemporaryDir>(mPageFolder + QStringLiteral(".pitchlore-export-XXXXXX"));
        if (!mStaging->isValid())
            return Status::error(Status::Code::WriteFailed,
                                 QStringLiteral("Cannot write in ") + QDir::toNativeSeparators(mPageFolder),
                                 mStaging->errorString());
        return Status::ok();
    }

    // Returns whether to go on: false from the callback means cancel, and without a callback the
    // export always goes on.
    bool report(const QString &stage, int done, int total) const
    {
        return !mProgress || mProgress(stage, done, total);
    }

    // The contents anchor of a play (with "#" on one page) or its own page.
    QString playTarget(const PlayKey &key, bool onePage) const
    {
        // Also names the play's file in writePagePerPlay, which keeps links and files in step:
        // anchor "a" gives "#a" on one page and "a.html" otherwise.
        const QString anchor = playAnchor(key.Category, key.Drillname);
        return onePage ? u'#' + anchor : anchor + QStringLiteral(".html");
    }

    // Links follow the order of the keys. A list's links also carry the category, since its plays
    // may come from several.
    void writeContents(HtmlText &out, bool onePage) const
    {
        if (mSource.listMode) {
            QList<ListContentsLink> links;
            for (const PlayKey &key : mKeys)
                links.append({playTarget(key, onePage), key.Drillname, key.Category});
            writeListContentsBlock(out, mLook, links);
            return;
        }
        QList<std::pair<QString, QString>> links;
        for (const PlayKey &key : mKeys)
            links.append({playTarget(key, onePage), key.Drillname});
        writeContentsBlock(out, mLook, links);
    }

    Status writeOnePage()
    {
        // One step for the start of the page and one for each play: 3 plays give 4 steps, the
        // plays being steps 2 to 4. A larger categorySize raises the total, so 10 would give 11.
        const int total = int(qMax(mKeys.size(), qsizetype(mSource.categorySize))) + 1;
        HtmlText out;
        writePageStart(out, mMany ? categoryPageTitle(mTitle) : playPageTitle(mSource.category, mSource.plays.first()));
        if (mMany && mOptions.contents)
            out.line(QStringLiteral("<a name=\"top\"></a>"));
        if (mOptions.header)
            writePageHeader(out, mLook, mTitle, mHeader);
        if (mMany && mOptions.contents)
            writeContents(out, true);
        if (!report(mTitle, 1, total))
            return Status::cancelled();
        for (qsizetype i = 0; i < mKeys.size(); ++i) {
            const PlayKey &key = mKeys.at(i);
            const int done = int(i) + 2;
            // The play's step is reported before loading and again before each picture, with the
            // same number each time, so a cancel takes effect between pictures.
            if (const Status block = writePlay(out, key, [&] { return report(key.Drillname, done, total); }); !block)
                return block;
            if (mMany)
                writeBackLink(out, mLook, QStringLiteral("#top"), QStringLiteral("Top"));
        }
        writePageFooter(out, mLook);
        mPages.append({mPath, out.text()});
        return Status::ok();
    }

    Status writePagePerPlay()
    {
        const int total = int(mKeys.size());
        // The bare file name is enough for the links back, because the play pages are saved in the
        // index's folder.
        const QString indexName = QFileInfo(mPath).fileName();
        HtmlText index;
        writePageStart(index, categoryPageTitle(mTitle));
        if (mOptions.header)
            writePageHeader(index, mLook, mTitle, mHeader);
        // Written whatever options.contents says, as the links are what the index page is for.
        writeContents(index, false);
        writePageFooter(index, mLook);
        mPages.append({mPath, index.text()});

        // The list's name is free text and has to be escaped before it goes into markup; the fixed
        // text needs no escaping.
        const QString backText =
            mSource.listMode ? escapeHtmlText(mTitle) + QStringLiteral(" index") : QStringLiteral("Category Index");
        for (qsizetype i = 0; i < mKeys.size(); ++i) {
            const PlayKey &key = mKeys.at(i);
            const int done = int(i) + 1;
            HtmlText out;
            writePageStart(out, mSource.listMode ? categoryPageTitle(mTitle)
                                                 : playPageTitle(key.Category, key.Drillname));
            if (mOptions.header)
                writePageHeader(out, mLook, mSource.listMode ? mTitle : key.Category, mHeader);
            if (const Status block = writePlay(out, key, [&] { return report(key.Drillname, done, total); }); !block)
                return block;
            writeBackLink(out, mLook, indexName, backText);
            writePageFooter(out, mLook);
            // The page is only collected here; nothing is saved until all plays have succeeded.
            mPages.append({mPageFolder + playTarget(key, false), out.text()});
        }
        return Status::ok();
    }

    // The play block and its pictures; keepGoing is asked before each picture.
    Status writePlay(HtmlText &out, const PlayKey &key, const std::function<bool()> &keepGoing)
    {
        if (!keepGoing())
            return Status::cancelled();
        // mTables is used again for each play, so the row pointers taken below hold only until the
        // next load.
        if (const Status loaded = loadSourcePlay(mSource, key, mTables); !loaded)
            return loaded;
        const QString &play = key.Drillname;
        // The anchor is left empty without contents, as no link would lead to it.
        writePlayNameBlock(out, mLook, play, mOptions.contents ? playAnchor(key.Category, play) : QString());
        // Plays of a list may share a name across categories: their
        // pictures are told apart by the category.
        const QString base = mSource.listMode ? playAnchor(key.Category, play) : web_name(play);
        int n = 0;
        for (const SequenceRow *row : publishedSequences(mTables.SequenceDataSet)) {
            if (!keepGoing())
                return Status::cancelled();
            // Numbers the shown sequences, while row->Sequence selects what is drawn. If sequence
            // 2 of 3 is animation-only, the third is shown as number 2 and its picture name ends
            // in 2.
            ++n;
            const QString file = (base + QString::number(n) + mExt).toLower();
            writeSequenceBlock(out, mLook, n, row->Text, mSrcPrefix + file);
            // A fresh copy for each picture, so nothing the renderer changes in it carries over to
            // the next one.
            RenderState state = mSource.appearance;
            const QImage picture = renderSequencePicture(state, mTables, row->Sequence, kWebScale, mOptions.smoothing);
            const Result<QByteArray> bytes = mOptions.pngPictures
                                                 ? encodeImage(picture, "png")
                                                 : encodeImage(picture, "jpeg", mOptions.jpegQuality);
            if (!bytes)
                return bytes.status();
            if (const Status staged = stage(file, *bytes); !staged)
                return staged;
        }
        return Status::ok();
    }

    Status stage(const QString &file, const QByteArray &bytes)
    {
        QFile out(stagingFolder() + file);
        // A short write counts as a failure. The flush brings out errors such as a full disk while
        // they can still be reported, which closing the file would not do.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
            return Status::error(Status::Code::WriteFailed, QStringLiteral("Cannot write ") + file,
                                 out.errorString());
        // A name may be listed once only: its file is gone from staging after the first move, so a
        // second move would fail.
        if (!mStaged.contains(file))
            mStaged.append(file);
        return Status::ok();
    }

    // Moves the pictures before saving the pages, so that no new page appears before its pictures.
    // A failure part-way is not rolled back: files already in place stay.
    Status putInPlace()
    {
        for (const QString &file : std::as_const(mStaged)) {
            const QString target = mImageFolder + file;
            // QFile::rename does not overwrite, so a picture from an earlier export has to go
            // first. The result is ignored because usually there is none, and a file that cannot
            // be removed makes the rename fail.
            QFile::remove(target);
            if (!QFile::rename(stagingFolder() + file, target))
                return Status::error(Status::Code::WriteFailed,
                                     QStringLiteral("Cannot write ") + QDir::toNativeSeparators(target));
        }
        // Set before the pages are saved: the image folder is now in use and stays even if a page
        // cannot be saved.
        mDone = true;
        for (const auto &[pagePath, text] : std::as_const(mPages))
            if (const Status saved = saveFileSafely(pagePath, toCp1252(text)); !saved)
                return saved;
        return Status::ok();
    }

    const ExportSource &mSource;
    QList<PlayKey> mKeys;
    bool mMany = false; // a category or a list
    QString mTitle;
    ExportOptions &mOptions;
    QString mPath;
    ExportProgress mProgress;
    PageLook mLook;
    QString mExt;
    QString mPageFolder;
    QString mImageFolder;
    QString mSrcPrefix;
    bool mCreatedImageFolder = false;
    bool mDone = false;
    std::unique_ptr<QTemporaryDir> mStaging;
    HeaderPictures mHeader;
    // Bare file names in the staging folder, in the order in which they are moved.
    QStringList mStaged;
    // Path and finished text of each page, saved in this order, so the index comes before the play
    // pages.
    QList<std::pair<QString, QString>> mPages;
    Tables mTables;
};

} // namespace

Status exportHtml(const ExportSource &source, ExportOptions &options, const QString &path,
                  const ExportProgress &progress)
{
    // The temporary exporter lives to the end of this statement; its destructor then clears away
    // the staging folder, on success and on failure.
    return HtmlExporter(source, options, path, progress).run();
}

} // namespace pitchlore
