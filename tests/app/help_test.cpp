#include "app/window/desktopidentity.h"
#include "app/window/help.h"
#include "app/window/helpwindow.h"
#include "common/scopedenv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

using namespace pitchlore;
using pitchlore::test::ScopedEnv;

namespace {

const QString kSource = QStringLiteral(PITCHLORE_SOURCE_DIR);
const QString kHelp = kSource + QStringLiteral("/data/help/");

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Every topic the program's code can open: the string literals of each
// statement that sets or opens a help topic (a dialog's setHelpTopic, a
// button's openHelpTopic, also when a ternary picks between two), and the
// literals returned by functions that work a topic out (the main window's
// tab topic). Read from the sources, so a dialog added later is walked too.
QMap<QString, QString> topicsOpenedByTheCode()
{
    static const QRegularExpression call(QStringLiteral(R"re((?:set|open)HelpTopic\s*\(([^;]*)\)\s*;)re"));
    static const QRegularExpression chooser(
        QStringLiteral(R"re(QString\s+[\w:]*[hH]elpTopic\s*\([^)]*\)\s*(?:const\s*)?\{(.*?)\n\})re"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression literal(QStringLiteral(R"re("([A-Za-z][A-Za-z0-9_-]*)")re"));
    QMap<QString, QString> topics; // topic -> a source file that opens it
    QDirIterator it(kSource + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString text = readText(path);
        for (const QRegularExpression *re : {&call, &chooser}) {
            for (auto m = re->globalMatch(text); m.hasNext();) {
                const QString body = m.next().captured(1);
                for (auto l = literal.globalMatch(body); l.hasNext();)
                    topics.insert(l.next().captured(1), QDir(kSource).relativeFilePath(path));
            }
        }
    }
    return topics;
}

struct Link
{
    QString page;
    QString target;
};

QList<Link> linksOf(const QString &page)
{
    static const QRegularExpression ref(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"));
    QList<Link> links;
    for (auto m = ref.globalMatch(readText(kHelp + page)); m.hasNext();)
        links.append({page, m.next().captured(1)});
    return links;
}

bool isExternal(const QString &target)
{
    return target.startsWith(u"http://") || target.startsWith(u"https://") || target.startsWith(u"mailto:");
}

} // namespace

TEST(Help, EveryTopicTheProgramOpensHasAPage)
{
    const QMap<QString, QString> topics = topicsOpenedByTheCode();
    // The scan must see the calls it is meant to see, or it proves nothing.
    for (const char *known : {"overview", "edit", "text", "playlist", "copyplay", "newplayname",
                              "skipreplaceplaywindow", "historylist", "Backupdatabase"})
        EXPECT_TRUE(topics.contains(QLatin1String(known))) << "the scan missed " << known;
    for (auto it = topics.cbegin(); it != topics.cend(); ++it)
        EXPECT_TRUE(QFileInfo::exists(kHelp + it.key() + QStringLiteral(".html")))
            << "no help page for topic \"" << it.key().toStdString() << "\" opened in " << it.value().toStdString();
}

TEST(Help, EveryLinkOfEveryPageLeadsSomewhereAndEveryPageIsReachableFromTheContents)
{
    const QStringList pages = QDir(kHelp).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
    static const QRegularExpression title(QStringLiteral("<title>[^<]+</title>"));
    QHash<QString, QList<Link>> links;
    for (const QString &page : pages) {
        links.insert(page, linksOf(page));
        EXPECT_TRUE(title.match(readText(kHelp + page)).hasMatch()) << page.toStdString() << " has no title";
    }
    for (const QString &page : pages) {
        for (const Link &link : links.value(page)) {
            if (isExternal(link.target))
                continue;
            const QString file = link.target.section(u'#', 0, 0);
            const QString anchor = link.target.section(u'#', 1);
            const QString target = file.isEmpty() ? page : QDir::cleanPath(file);
            ASSERT_FALSE(target.startsWith(u'/')) << page.toStdString() << ": absolute link " << link.target.toStdString();
            EXPECT_TRUE(QFileInfo::exists(kHelp + target))
                << page.toStdString() << " links to missing " << link.target.toStdString();
            if (!anchor.isEmpty()) {
                const QString html = readText(kHelp + target);
                EXPECT_TRUE(html.contains("id=\"" + anchor + '"') || html.contains("name=\"" + anchor + '"'))
                    << page.toStdString() << " links to missing anchor " << link.target.toStdString();
            }
        }
    }
    // Walk the links from the contents: no page is left that a reader cannot find.
    QSet<QString> seen{QStringLiteral("index.html")};
    QStringList queue{QStringLiteral("index.html")};
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        for (const Link &link : links.value(page)) {
            const QString target = QDir::cleanPath(link.target.section(u'#', 0, 0));
            if (target.endsWith(u".html") && !seen.contains(target) && !isExternal(link.target)) {
                seen.insert(target);
                queue.append(target);
            }
        }
    }
    for (const QString &page : pages)
        EXPECT_TRUE(seen.contains(page)) << page.toStdString() << " cannot be reached from index.html";
}

// Without a browser the page opens in the program's own window, where its
// links work; a topic without a page shows the contents.
TEST(Help, WithoutABrowserThePageOpensInTheHelpWindow)
{
    ScopedEnv env;
    env.set("PITCHLORE_PROGRAM_FOLDER", (kSource + QStringLiteral("/data")).toLocal8Bit());
    const HelpBrowser old = helpBrowser();
    QList<QUrl> offered;
    helpBrowser() = [&](const QUrl &url) {
        offered.append(url);
        return false;
    };

    ASSERT_TRUE(openHelpTopic(QStringLiteral("copyplay")));
    ASSERT_EQ(offered.size(), 1);
    HelpWindow *window = HelpWindow::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(QFileInfo(window->page().toLocalFile()).fileName(), QStringLiteral("copyplay.html"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Copy play - Soccer Pitchlore"));
    EXPECT_TRUE(window->browser()->toPlainText().contains(QStringLiteral("makes a second play")));

    // The first link of the page (the contents, in the navigation bar), taken with the keyboard.
    QTextBrowser *browser = window->browser();
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    EXPECT_EQ(QFileInfo(window->page().toLocalFile()).fileName(), QStringLiteral("index.html"));

    ASSERT_TRUE(openHelpTopic(QStringLiteral("no-such-topic")));
    EXPECT_EQ(HelpWindow::existing(), window); // one window for the run
    EXPECT_EQ(QFileInfo(window->page().toLocalFile()).fileName(), QStringLiteral("index.html"));

    // A browser that takes the page leaves the window alone.
    window->close();
    QApplication::processEvents();
    helpBrowser() = [&](const QUrl &url) {
        offered.append(url);
        return true;
    };
    ASSERT_TRUE(openHelpTopic(QStringLiteral("text")));
    EXPECT_EQ(QFileInfo(offered.last().toLocalFile()).fileName(), QStringLiteral("text.html"));
    EXPECT_TRUE(HelpWindow::existing() == nullptr || !HelpWindow::existing()->isVisible());
    helpBrowser() = old;
}

// The windows carry the program's icon and name its menu entry, also when the
// icon theme does not know the icon (run from the build tree).
TEST(DesktopIdentity, WindowsGetTheIconAndTheMenuEntry)
{
    ScopedEnv env;
    env.set("PITCHLORE_PROGRAM_FOLDER", (kSource + QStringLiteral("/data")).toLocal8Bit());
    env.set("XDG_DATA_DIRS", "/nonexistent");
    applyDesktopIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.pitchlore.Pitchlore"));
    EXPECT_TRUE(QFileInfo::exists(kSource + QStringLiteral("/data/desktop/org.pitchlore.Pitchlore.desktop")));
    const QIcon icon = QGuiApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(256, 256)));
    EXPECT_FALSE(icon.pixmap(48).toImage().isNull());
}
