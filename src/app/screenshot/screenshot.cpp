// pitchlore-screenshot OUTDIR: pictures of the main window for review. Runs
// on the user's (normally a scratch) home: when it holds no plays, a few
// example plays are written first; then the window starts as the program
// does and each tab, the add-play dialog, the about box and the options
// dialogs are saved as PNG.
#include "app/options/defaultcoloursdialog.h"
#include "app/options/fieldcolourdialog.h"
#include "app/options/fieldsetdialog.h"
#include "app/options/preferencesdialog.h"
#include "app/options/smtpsettingsdialog.h"
#include "app/options/symbolsdialog.h"
#include "app/browser/addplaydialog.h"
#include "app/window/mainwindow.h"
#include "app/browser/conflictdialog.h"
#include "app/window/helpdialog.h"
#include "app/common/messenger.h"
#include "richtext/plaintextrtf.h"
#include "store/elementtypes.h"
#include "store/folders.h"
#include "store/playdatabase.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <cmath>
#include <cstdio>

using namespace pitchlore;

namespace {

struct Sketch
{
    Tables &t;
    int drawing = 0;
    int part = 0;

    void add(const QString &type, int graphicnr, int x1, int y1, int x2 = 0, int y2 = 0, int arrow = 0)
    {
        PartRow r;
        r.Drawingnr = drawing;
        r.Partnr = ++part;
        r.Graphicnr = graphicnr;
        r.Type = type;
        r.x1 = std::int16_t(x1);
        r.y1 = std::int16_t(y1);
        r.x2 = std::int16_t(x2);
        r.y2 = std::int16_t(y2);
        r.arrow = arrow;
        r.thickness = type.startsWith(QLatin1Char('p')) ? 1 : 0;
        r.color2 = type == QLatin1String("Court") ? -1 : 0;
        r.level = LevelOfType(type);
        r.tagnr = graphicnr;
        t.PartsDataSet.insert(r);
    }
    void player(const QString &type, int number, int x, int y) { add(type, number, x, y, 0, 100); }
};

void sequence(Tables &t, int n, bool animationOnly, const QString &text)
{
    SequenceRow row;
    row.Sequence = n;
    row.Drawingnr = n;
    row.Animationonly = animationOnly;
    row.Text = plainTextToRtf(text, QStringLiteral("Arial"), 10);
    t.SequenceDataSet.insert(row);
}

void storePlay(PlayDatabase &db, Tables &t, const PlayKey &key, const QString &intro)
{
    PlayRow info = PlayRow::withKey(key);
    info.Intro = intro;
    t.PlayDataSet.insert(info);
    if (const Result<Written> r = db.DBUpdate(key); !r)
        std::fprintf(stderr, "%s\n", qPrintable(r.status().message()));
}

void writeExamplePlays(const QString &playFolder)
{
    Tables t;
    PlayDatabase db(t, playFolder);

    // A passing drill in three steps.
    sequence(t, 1, false,
             QStringLiteral("Three players form a triangle around the cone.\r\nPlayer 1 opens the drill with a "
                            "firm pass to player 2."));
    sequence(t, 2, false, QStringLiteral("Player 2 lays the ball off to player 3 and follows the pass."));
    sequence(t, 3, false, QStringLiteral("Player 3 plays back to player 1: keep the ball moving, two touches."));
    const int pos[3][2] = {{90, 330}, {250, 330}, {170, 180}};
    for (int s = 1; s <= 3; ++s) {
        Sketch k{t, s};
        k.add(QStringLiteral("Court"), 5, 0, 0);
        k.add(QStringLiteral("Pylon"), 1, 162, 250);
        for (int p = 0; p < 3; ++p)
            k.player(QStringLiteral("Circle"), p + 1, pos[p][0], pos[p][1]);
        k.player(QStringLiteral("Triangle"), 4, 170, 300);
        const int from = s - 1;
        const int to = s % 3;
        k.add(QStringLiteral("Ball"), 1, pos[from][0] + 18, pos[from][1] - 8);
        // From the passer's cell centre to the edge of the receiver's cell.
        const int fx = pos[from][0] + 11, fy = pos[from][1] + 11;
        const int tx = pos[to][0] + 11, ty = pos[to][1] + 11;
        const double len = std::hypot(tx - fx, ty - fy);
        k.add(QStringLiteral("ppass"), 0, fx, fy, int(tx - (tx - fx) * 12 / len), int(ty - (ty - fy) * 12 / len));
    }
    storePlay(db, t, {QStringLiteral("Drill"), QStringLiteral("Passing"), QStringLiteral("Triangle passing")},
              QStringLiteral("A warm-up for the whole team"));

    // An attack with a step that only the animation shows.
    ClearPlayTables(t);
    sequence(t, 1, false, QStringLiteral("The winger receives the ball wide."));
    sequence(t, 2, true, QString());
    sequence(t, 3, false, QStringLiteral("The full back overlaps and crosses from the goal line."));
    for (int s = 1; s <= 3; ++s) {
        Sketch k{t, s};
        k.add(QStringLiteral("Court"), 3, 0, 0);
        k.player(QStringLiteral("Circle"), 7, 300, 200 - 30 * (s - 1));
        k.player(QStringLiteral("Circle"), 2, 260, 330 - 80 * (s - 1));
        k.player(QStringLiteral("Triangle"), 3, 280, 150);
        k.add(QStringLiteral("Ball"), 1, s == 3 ? 280 : 318, s == 3 ? 176 : 190);
        if (s == 3)
            k.add(QStringLiteral("pshot"), 0, 280, 176, 180, 60);
    }
    storePlay(db, t, {QStringLiteral("Play"), QStringLiteral("Attack"), QStringLiteral("Overlap on the wing")},
              QString());

    ClearPlayTables(t);
    sequence(t, 1, false, QStringLiteral("Two banks of four with two strikers."));
    {
        Sketch k{t, 1};
        k.add(QStringLiteral("Court"), 1, 0, 0);
        const int ys[4] = {330, 250, 150, 80};
        const int counts[4] = {4, 4, 2, 1};
        int number = 1;
        for (int row = 3; row >= 0; --row) {
            for (int i = 0; i < counts[row]; ++i) {
                const int x = 185 - 12 + (i - (counts[row] - 1) / 2.0) * 80;
                k.player(QStringLiteral("Circle"), number++, x, row == 3 ? 420 : ys[row]);
            }
        }
    }
    storePlay(db, t, {QStringLiteral("Formation"), QStringLiteral("Basic"), QStringLiteral("4-4-2")}, QString());
}

bool save(QWidget *w, const QString &path)
{
    QApplication::processEvents();
    const bool ok = w->grab().save(path);
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: pitchlore-screenshot OUTDIR\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);

    const Result<QString> data = resolveDataFolder();
    if (!data) {
        std::fprintf(stderr, "%s\n", qPrintable(data.status().message()));
        return 1;
    }
    {
        Tables probe;
        PlayDatabase db(probe, *data);
        if (db.nodrill())
            writeExamplePlays(*data);
    }

    // Messages would wait for a click nobody gives. The offer of the sample
    // plays is accepted, so the pictures show them as a new user sees them.
    messenger() = [](QWidget *, QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons buttons) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        if ((buttons & QMessageBox::Yes) && text.contains(QLatin1String("sample plays")))
            return QMessageBox::Yes;
        return QMessageBox::Ok;
    };

    StartOptions options;
    options.firstStartPause = 0;
    options.splashMinimum = 0;
    options.showSplash = false;
    MainWindow window(options);
    window.show();
    if (!window.startUp())
        return 1;

    int failures = 0;
    const char *names[] = {"overview", "edit-drawing", "edit-text", "play-list"};
    for (int tab = 0; tab < 4; ++tab) {
        window.tabs()->setCurrentIndex(tab);
        if (tab == MainWindow::DrawingTab)
            window.stepSequence(true); // the second step of the drill
        failures += !save(&window, out + QStringLiteral("/") + QLatin1String(names[tab]) + QStringLiteral(".png"));
    }
    // The drawing tab again with everything selected: the selection marks.
    window.tabs()->setCurrentIndex(MainWindow::DrawingTab);
    window.selectAllAction()->trigger();
    failures += !save(&window, out + QStringLiteral("/edit-drawing-selected.png"));
    window.tabs()->setCurrentIndex(MainWindow::OverviewTab);

    // The add-play dialog as "&New Play..." opens it, with a name typed in.
    window.setAddPlayRunner([&](AddPlayDialog &dialog) {
        dialog.nameEdit()->setText(QStringLiteral("Give and go"));
        dialog.setFieldIndex(5);
        dialog.show();
        failures += !save(&dialog, out + QStringLiteral("/add-play.png"));
        dialog.hide();
        return false;
    });
    window.newPlay();

    // The play-management dialogs as their commands open them; each is
    // pictured and then cancelled.
    const auto picture = [&](const char *name) {
        dialogRunner() = [&, name](QDialog &dialog) {
            dialog.show();
            failures += !save(&dialog, out + QStringLiteral("/") + QLatin1String(name) + QStringLiteral(".png"));
            dialog.hide();
            return int(QDialog::Rejected);
        };
    };
    picture("copy-play");
    window.playCommands().copyPlay();
    picture("play-info");
    window.playCommands().playInfo();
    picture("backup");
    window.playCommands().backupDatabase();
    picture("conflict");
    window.conflictDialog()->resolve(window.currentPlay(), true);
    dialogRunner() = {};

    // The options dialogs, each as its menu item opens it, pictured and cancelled.
    const auto shoot = [&](QDialog &dialog, const QString &name) {
        dialog.show();
        failures += !save(&dialog, out + QStringLiteral("/") + name + QStringLiteral(".png"));
        dialog.hide();
    };
    window.setPreferencesRunner([&](PreferencesDialog &dialog) {
        static const char *const tabs[] = {"preferences-font", "preferences-mail", "preferences-export",
                                           "preferences-misc"};
        auto *pages = dialog.findChild<QTabWidget *>(QStringLiteral("tabs"));
        for (int tab = 0; tab < 4; ++tab) {
            pages->setCurrentIndex(tab);
            shoot(dialog, QLatin1String(tabs[tab]));
        }
        pages->setCurrentIndex(PreferencesDialog::MailTab);
        SmtpSettingsDialog smtp(window.tables().ParamDataSet, &dialog);
        shoot(smtp, QStringLiteral("smtp-settings"));
        dialog.reject();
    });
    window.preferencesAction()->trigger();
    window.tabs()->setCurrentIndex(MainWindow::DrawingTab);
    window.setSymbolsRunner([&](SymbolsDialog &dialog) {
        shoot(dialog, QStringLiteral("change-symbols"));
        dialog.reject();
        return false;
    });
    window.symbolsAction()->trigger();
    window.setFieldColourRunner([&](FieldColourDialog &dialog) {
        shoot(dialog, QStringLiteral("field-color"));
        dialog.reject();
        return false;
    });
    window.fieldColourAction()->trigger();
    window.setDefaultColoursRunner([&](DefaultColoursDialog &dialog) {
        auto *pages = dialog.findChild<QTabWidget *>(QStringLiteral("tabs"));
        shoot(dialog, QStringLiteral("default-colors-field"));
        pages->setCurrentIndex(DefaultColoursDialog::PlayersTab);
        shoot(dialog, QStringLiteral("default-colors-players"));
        dialog.reject();
    });
    window.defaultColoursAction()->trigger();
    window.setFieldSetRunner([&](FieldSetDialog &dialog) {
        shoot(dialog, QStringLiteral("activate-plugin"));
        dialog.showField(3);
        shoot(dialog, QStringLiteral("activate-plugin-3"));
        dialog.reject();
    });
    window.pluginAction()->trigger();

    window.close();
    return failures == 0 ? 0 : 1;
}
