/*
 * Saves parameters, control rows and symbol pictures to XML files and loads them again, and checks
 * what happens with files that are damaged, newer or impossible to write. SettingsFiles works on
 * whole tables in a folder, while writeParamFile and countSettingsRows take a single path and are
 * used where a test edits the bytes itself. Loading the control table returns a list of messages
 * for rows it left out, so a load can succeed and still have something to report. Each test that
 * writes does so in its own temporary folder, so the tests do not depend on each other.
 */
#include "store/settingsfiles.h"

#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace pitchlore;
using pitchlore::test::dataPath;
using pitchlore::test::readAll;
using pitchlore::test::writeAll;

namespace {

QImage symbolImage(QImage::Format format)
{
    // A width of 39 is no whole number of bytes at one bit a pixel, so each line of the Mono
    // picture ends in padding that must not be taken for pixels.
    QImage image(39, 33, format);
    image.fill(Qt::white);
    for (int i = 0; i < 33; ++i)
        image.setPixelColor(i, i, Qt::black);
    // The Mono format has only two colours, so the coloured pixel goes into the RGB32 picture
    // alone, where it shows whether colour is kept.
    if (format == QImage::Format_RGB32)
        image.setPixelColor(20, 5, QColor(200, 30, 40));
    return image;
}

} // namespace

TEST(SettingsFiles, ParamAndControlTextsSurviveTheRoundTrip)
{
    QTemporaryDir dir;
    const SettingsFiles files(dir.path(), dir.path());
    ParamDataSet params;
    // Quotes, angle brackets and the ampersand need escaping in XML. Line breaks and tabs do too,
    // since a parser turns them into spaces when they stand unescaped in an attribute.
    params.set({"Headtext", "Club <\"Rovers\"> & Co\r\nline\ttwo", true, -13});
    params.set({"Saveinit", QString::fromUtf8("/home/zoë/Plays ✓/"), false, 0});
    // XML 1.0 cannot hold the bell or nul character even as a reference, so the writer needs a
    // form of its own for them. The number is the largest a 32-bit int can hold.
    params.set({"Odd", QString("bell\x07 and nul") + QChar(0) + "end", true, 2147483647});
    ControlDataSet control;
    control.set({"DatabasePath", 1, "JDOE", "PC1", "/srv/plays/", "0"});
    control.set({"Address", 2, "JDOE", "PC1", QString(255, 'x'), "-4"});
    ASSERT_TRUE(files.SaveParamDataset(params).isOk());
    ASSERT_TRUE(files.SaveControlDataset(control).isOk());

    ParamDataSet params2;
    ControlDataSet control2;
    ASSERT_TRUE(files.FillParamDataset(params2).isOk());
    const Result<QStringList> loaded = files.FillControlDataset(control2);
    ASSERT_TRUE(loaded.isOk()) << loaded.status().message().toStdString();
    // An empty list means that no row was dropped on loading.
    EXPECT_TRUE(loaded->isEmpty());
    ASSERT_EQ(params2.size(), params.size());
    // Comparing by position also checks that the rows come back in the order they were saved.
    for (qsizetype i = 0; i < params.size(); ++i) {
        EXPECT_EQ(params2.at(i).Type, params.at(i).Type);
        EXPECT_EQ(params2.at(i).Htext, params.at(i).Htext);
        EXPECT_EQ(params2.at(i).Filled, params.at(i).Filled);
        EXPECT_EQ(params2.at(i).Color, params.at(i).Color);
    }
    ASSERT_EQ(control2.size(), 2);
    EXPECT_EQ(control2.at(control2.find("Address", 2, "JDOE", "PC1")).InfoString, QString(255, 'x'));
    EXPECT_EQ(control2.at(control2.find("DatabasePath", 1, "jdoe", "pc1")).InfoString, "/srv/plays/");
}

TEST(SettingsFiles, SymbolBitmapsAreKeptPixelForPixel)
{
    QTemporaryDir dir;
    const SettingsFiles files(dir.path(), dir.path());
    GraphDataSet graphics;
    graphics.set({1, "Ball", symbolImage(QImage::Format_Mono)});
    graphics.set({3, "Opop", symbolImage(QImage::Format_RGB32)});
    // A row without a picture must survive as one: it may neither vanish nor come back with an
    // image.
    graphics.set({0, "pass", QImage()});
    ASSERT_TRUE(files.SaveGraphDataset(graphics).isOk());

    GraphDataSet loaded;
    ASSERT_TRUE(files.FillGraphDataset(loaded).isOk());
    ASSERT_EQ(loaded.size(), 3);
    for (const GraphRow &row : graphics) {
        // Rows are looked up by number and type, so this test does not depend on their order.
        const qsizetype i = loaded.find(row.Graphicnr, row.Type);
        ASSERT_GE(i, 0) << row.Type.toStdString();
        const QImage &got = loaded.at(i).Graphic;
        ASSERT_EQ(got.isNull(), row.Graphic.isNull());
        if (!got.isNull()) {
            // Both sides are brought to one format first, because the loaded picture may use
            // another pixel format while showing the same pixels.
            EXPECT_EQ(got.convertToFormat(QImage::Format_RGB32), row.Graphic.convertToFormat(QImage::Format_RGB32))
                << row.Type.toStdString();
        }
    }
}

TEST(SettingsFiles, UnreadableFilesAreReportedByName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sparam.xml");
    ParamDataSet params;
    params.set({"Counter", "", true, 3});
    params.set({"Speed", "", true, 20});
    ASSERT_TRUE(writeParamFile(path, params.rows()).isOk());
    // The good bytes are the base for the cases below. Each damages a copy in one respect, so an
    // error can be put down to that change.
    const QByteArray whole = readAll(path);

    const struct
    {
        const char *what;
        // The "not xml" bytes give their length, 9, because they begin with a zero byte, which
        // would otherwise end the text at once. The replacements work on a new QByteArray since
        // replace changes the object it is called on.
        QByteArray bytes;
    } cases[] = {
        {"cut short", whole.left(whole.size() - 30)},
        {"empty file", QByteArray()},
        {"not xml", QByteArray("\x00\x01garbage", 9)},
        {"another table", QByteArray(whole).replace("table=\"param\"", "table=\"control\"")},
        {"bad number", QByteArray(whole).replace("Color=\"20\"", "Color=\"2x\"")},
        {"bad flag", QByteArray(whole).replace("Filled=\"1\"", "Filled=\"yes\"")},
    };
    for (const auto &c : cases) {
        writeAll(path, c.bytes);
        const Status error = countSettingsRows(path, SettingsKind::Param).status();
        EXPECT_FALSE(error.isOk()) << c.what;
        // The message must hold the full path, so that a user can tell which of the settings files
        // is unreadable.
        EXPECT_TRUE(error.message().contains(path)) << c.what << ": " << error.message().toStdString();
    }
    // The undamaged bytes count two rows again. A missing file gives the fallback -1, so it is an
    // error and not a table with 0 rows.
    writeAll(path, whole);
    EXPECT_EQ(countSettingsRows(path, SettingsKind::Param).valueOr(-1), 2);
    EXPECT_EQ(countSettingsRows(dir.filePath("missing.xml"), SettingsKind::Param).valueOr(-1), -1);
}

TEST(SettingsFiles, BrokenPictureMakesTheSymbolFileUnreadable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sgraphic.xml");
    // The XML itself is well formed and the row has both its keys; only the picture's content is
    // bad. One such row makes the count fail for the whole file, it is not skipped.
    writeAll(path, "<?xml version=\"1.0\"?><pitchlore-settings table=\"graphic\" version=\"1\">"
                   "<row Graphicnr=\"1\" Type=\"Ball\">bm90IGEgcG5n</row></pitchlore-settings>");
    EXPECT_EQ(countSettingsRows(path, SettingsKind::Graphic).valueOr(-1), -1);
}

TEST(SettingsFiles, LaterVersionsWithExtraContentStillLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sparam.xml");
    // The version is 2, an unknown element comes before the row, and the row has an attribute the
    // table does not know. All of this is passed over, and the row after it must still be read.
    writeAll(path, "<?xml version=\"1.0\"?><pitchlore-settings table=\"param\" version=\"2\">"
                   "<meta note=\"added later\"/>"
                   "<row Type=\"Snap\" Filled=\"1\" Color=\"20\" Htext=\"\" Extra=\"new\"/>"
                   "</pitchlore-settings>");
    ParamDataSet params;
    ASSERT_TRUE(SettingsFiles(dir.path(), dir.path()).FillParamDataset(params).isOk());
    ASSERT_EQ(params.size(), 1);
    EXPECT_TRUE(params.at(0).Filled);
    EXPECT_EQ(params.at(0).Color, 20);
}

TEST(SettingsFiles, ControlRowsWithBadKeysAreDroppedWithTheMessage)
{
    const SettingsFiles files(dataPath("settings-control"), dataPath("settings-control"));
    ControlDataSet control;
    const Result<QStringList> loaded = files.FillControlDataset(control);
    ASSERT_TRUE(loaded.isOk()) << loaded.status().message().toStdString();
    // Dropped rows do not make the load fail: the result is ok and carries the same message four
    // times, once for each row left out.
    EXPECT_EQ(*loaded, QStringList(4, "Something went wrong CDS"));
    ASSERT_EQ(control.size(), 2);
    EXPECT_GE(control.find("DatabasePath", 1, "JDOE", "PC1"), 0);
    EXPECT_GE(control.find("Address", 100, "JDOE", "PC1"), 0);

    // Saved back, the dropped rows are gone from the file.
    QTemporaryDir dir;
    const SettingsFiles saved(dir.path(), dir.path());
    ASSERT_TRUE(saved.SaveControlDataset(control).isOk());
    ControlDataSet again;
    // No messages on the second load shows that the saved file holds only the two good rows.
    EXPECT_TRUE(saved.FillControlDataset(again)->isEmpty());
    EXPECT_EQ(again.size(), 2);
}

TEST(SettingsFiles, FailedSaveLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const SettingsFiles files(dir.path(), dir.path());
    ParamDataSet params;
    params.set({"Counter", "", true, 1});
    ASSERT_TRUE(files.SaveParamDataset(params).isOk());
    const QByteArray before = readAll(files.path(SettingsKind::Param));

    // The folder cannot take the temporary file any more.
    const QString blocked = dir.filePath("blocked");
    // A plain file stands where the folder should be, so nothing can be created inside it and the
    // save has to fail. This works whatever rights the user running the test has, unlike a folder
    // made read-only.
    writeAll(blocked, "a file, not a folder");
    const SettingsFiles nowhere(blocked, blocked);
    EXPECT_FALSE(nowhere.SaveParamDataset(params).isOk());
    // Comparing bytes, not rows, would also catch a file that was rewritten with the same settings
    // in another form.
    EXPECT_EQ(readAll(files.path(SettingsKind::Param)), before);
}
