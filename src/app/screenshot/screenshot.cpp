// pitchlore-screenshot OUTDIR: pictures of the main window for review. Runs
// on the user's (normally a scratch) home: when it holds no plays, a few
// example plays are written first; then the window starts as the program
// does and each tab, the add-play dialog, the about box, the options
// dialogs and the animation window of every play are saved as PNG, then the
// help window that serves when no web browser is there.
#include "app/animation/animationpicture.h"
#include "app/animation/animationwindow.h"
#include "app/animation/gifexportwindow.h"
#include "app/mail/addressbookdialog.h"
#include "app/mail/sendmailwizard.h"
#include "app/options/defaultcoloursdialog.h"
#include "app/options/fieldcolourdialog.h"
#include "app/options/fieldsetdialog.h"
#include "app/options/preferencesdialog.h"
#include "app/options/smtpsettingsdialog.h"
#include "app/options/symbolsdialog.h"
#include "app/browser/addplaydialog.h"
#include "app/export/exportdialog.h"
#include "app/export/flashexporttab.h"
#include "app/export/gifexporttab.h"
#include "app/export/videoexporttab.h"
#include "app/export/pdfexporttab.h"
#include "export/exportformat.h"
#include "app/print/classicprintdialog.h"
#include "app/print/printdialog.h"
#include "app/print/printmodedialog.h"
#include "export/pdfexport.h"
#include "mail/addressbook.h"
#include "app/window/mainwindow.h"
#include "app/dialogs/colourpalettewidget.h"
#include "app/dialogs/linedialog.h"
#include "app/dialogs/playerdialog.h"
#include "app/dialogs/shapedialog.h"
#include "app/drawing/drawingtab.h"
#include "app/drawing/editsurface.h"
#include "app/drawing/formationdialogs.h"
#include "app/text/textpartdialog.h"
#include "editor/hittest.h"
#include "editor/propertyedit.h"
#include "app/browser/conflictdialog.h"
#include "app/window/help.h"
#include "app/window/helpdialog.h"
#include "app/window/helpwindow.h"
#include "app/common/messenger.h"
#include "app/common/filechooser.h"
#include "app/playlist/playlistcommands.h"
#include "app/playlist/playlistpage.h"
#include "playlist/playlistmodel.h"
#include "richtext/plaintextrtf.h"
#include "store/elementtypes.h"
#include "store/folders.h"
#include "store/playdatabase.h"
#include "store/settings.h"

#include <QAction>
#include <QHeaderView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QRegularExpression>
#include <QSpinBox>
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
    // A resize settles over a few rounds of layout.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const bool ok = w->grab().save(path);
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return ok;
}

// A free-hand stroke over the animation picture, as the mouse draws it.
void penStroke(QWidget *picture, const QList<QPoint> &points)
{
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, picture->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(picture, &event);
    };
    send(QEvent::MouseButtonPress, points.first(), Qt::LeftButton);
    for (const QPoint &p : points)
        send(QEvent::MouseMove, p, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, points.last(), Qt::NoButton);
}

QString fileStem(const QString &name)
{
    QString stem = name.toLower();
    stem.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    return stem;
}

// The animation of every play in the narrow and the normal window and at
// presentation size: the first still, and the middle of the first transition
// that moves.
// At presentation size a pen stroke is drawn over the still.
int pictureAnimations(MainWindow &window, const QString &out)
{
    QList<PlayKey> keys;
    for (const PlayRow &row : window.tables().PlayDataSet)
        keys.append({row.Playtype, row.Category, row.Drillname});
    QDir().mkpath(out);
    int failures = 0;
    for (const PlayKey &key : keys) {
        window.selectWanted(key);
        const QString stem = out + u'/' + fileStem(key.Drillname);
        dialogRunner() = [&](QDialog &dialog) {
            auto *animation = qobject_cast<AnimationWindow *>(&dialog);
            if (!animation)
                return int(QDialog::Rejected);
            animation->show();
            AnimationPlayer &player = animation->player();
            const Animation &engine = animation->animation();
            int moving = 1;
            while (moving < engine.sequenceCount() && engine.frameCount(moving) < 2)
                ++moving;
            const struct
            {
                const char *name;
                QSize size;
            } sizes[] = {{"narrow", {AnimationWindow::NarrowWidth, AnimationWindow::NormalHeight}},
                         {"normal", {AnimationWindow::TextWidth, AnimationWindow::NormalHeight}},
                         {"presentation", {1600, 1000}}};
            for (const auto &size : sizes) {
                animation->resize(size.size);
                QApplication::processEvents();
                player.stop();
                const QString base = stem + u'-' + QLatin1String(size.name);
                if (animation->isPresentation())
                    penStroke(animation->picture(), {{300, 600}, {360, 560}, {430, 540}, {500, 560}});
                failures += !save(animation, base + QStringLiteral("-still.png"));
                if (moving < engine.sequenceCount()) {
                    while (player.sequence() < moving)
                        player.next();
                    player.play();
                    for (int k = 0; k < engine.frameCount(moving) / 2; ++k)
                        player.tick();
                    player.pause();
                    failures += !save(animation, base + QStringLiteral("-moving.png"));
                    std::printf("%s: sequence %d, frame %d of %d\n", qPrintable(key.Drillname), moving,
                                player.frame(), engine.frameCount(moving));
                }
            }
            // Played on the real timers, as fast as they go, up to the first
            // stop at a sketch (or the end).
            player.stop();
            const int speed = player.speed();
            animation->speedBox()->setValue(AnimationPlayer::MinSpeed);
            player.play();
            QElapsedTimer clock;
            clock.start();
            while (player.isPlaying() && clock.elapsed() < 20000)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            std::printf("%s: played to sequence %d of %d in %lld ms\n", qPrintable(key.Drillname), player.sequence(),
                        engine.sequenceCount(), static_cast<long long>(clock.elapsed()));
            failures += !save(animation, stem + QStringLiteral("-presentation-played.png"));
            animation->speedBox()->setValue(speed);
            animation->reject();
            return int(QDialog::Rejected);
        };
        window.showAnimation();
        dialogRunner() = {};
    }

    // The GIF export window while it writes the frames of the current play.
    Animation engine(window.tables().SequenceDataSet, window.tables().PartsDataSet, window.renderState());
    engine.prepare();
    GifExportWindow exporting(window.currentPlay().Drillname, &window);
    bool pictured = false;
    QObject::connect(&exporting, &GifExportWindow::progressed, [&](const QString &stage, int, int) {
        if (stage == SavingFramesText && !pictured) {
            pictured = true;
            failures += !save(&exporting, out + QStringLiteral("/gif-export.png"));
        }
    });
    const Status written = exporting.run(engine, out + u'/' + fileStem(window.currentPlay().Drillname) + QStringLiteral(".gif"),
                                         GifOptions());
    if (!written) {
        std::fprintf(stderr, "%s\n", qPrintable(written.message()));
        ++failures;
    }
    return failures;
}

} // namespace

// A press and release of the right button at p on the editing surface.
void rightClick(QWidget *surface, QPoint p)
{
    const QPointF at(p);
    const QPointF global(surface->mapToGlobal(p));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &release);
}

void click(QWidget *w, QPoint p)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// The first record of the shown drawing that passes `test`.
std::optional<PartRow> findPart(MainWindow &window, const std::function<bool(const PartRow &)> &test)
{
    const int drawing = window.drawingTab()->editor().drawing();
    for (const PartRow &row : window.tables().PartsDataSet)
        if (row.Drawingnr == drawing && test(row))
            return row;
    return std::nullopt;
}

// The property dialogs and formations used as a coach would: a player gets a
// name, a colour and a direction, a line is curved and changed, an ellipse
// is tinted, a text written; the selection is saved as a formation and
// dropped into another play. Each dialog is pictured as it is confirmed.
int editAsACoach(MainWindow &window, const QString &out)
{
    int failures = 0;
    const auto shot = [&](QWidget *w, const char *name) {
        w->show();
        QApplication::processEvents();
        failures += !save(w, out + QStringLiteral("/") + QLatin1String(name) + QStringLiteral(".png"));
    };
    // A play whose first sketch has a line and a player with a facing arrow
    // (the steps before may have left any play selected).
    QList<PlayKey> keys;
    for (const PlayRow &row : window.tables().PlayDataSet)
        keys.append(row.key());
    for (const PlayKey &key : keys) {
        window.selectWanted(key);
        const auto has = [&](const std::function<bool(const PartRow &)> &test) {
            return findPart(window, test).has_value();
        };
        if (has([](const PartRow &r) { return isLineEnd(r.Type); })
            && has([](const PartRow &r) { return playerControls(r.Type).facingArrow; }))
            break;
    }
    window.tabs()->setCurrentIndex(MainWindow::DrawingTab);
    DrawingTabPage *tab = window.drawingTab();
    QWidget *surface = tab->surface();

    tab->setPropertyDialogRunner([&](PropertyDialogBase &dialog) {
        if (auto *player = qobject_cast<PlayerDialog *>(&dialog)) {
            player->numberBox()->setText(QStringLiteral("Jo"));
            emit player->numberBox()->textEdited(QStringLiteral("Jo"));
            click(player->paletteWidget(), QPoint(27 * 4 + 10, 10)); // pure red
            if (!player->facingArrowBox()->isChecked())
                player->facingArrowBox()->click();
            click(player->preview(), QPoint(150, 40));
            shot(player, "edit-player");
        } else if (auto *line = qobject_cast<LineDialog *>(&dialog)) {
            line->curvedBox()->click();
            line->kindBox()->setValue(3);
            line->thicknessButtons()->button(2)->click();
            shot(line, "edit-line");
        } else if (auto *shape = qobject_cast<ShapeDialog *>(&dialog)) {
            shape->slider(0)->setValue(40);
            shape->slider(2)->setValue(-30);
            shot(shape, "edit-ellipse");
        }
        dialog.hide();
        return true;
    });
    if (const auto p = findPart(window, [](const PartRow &r) { return playerControls(r.Type).facingArrow; }))
        rightClick(surface, QPoint(p->x1 + 10, p->y1 + 10));
    else
        ++failures;
    // A point of a line that finds the line, not a player near it.
    const PartsDataSet &parts = window.tables().PartsDataSet;
    const int drawing = tab->editor().drawing();
    bool lineEdited = false;
    for (const PartRow &l : parts) {
        if (lineEdited || l.Drawingnr != drawing || !isLineEnd(l.Type))
            continue;
        for (int k = 1; k < 10 && !lineEdited; ++k) {
            const QPoint at(l.x1 + (l.x2 - l.x1) * k / 10, l.y1 + (l.y2 - l.y1) * k / 10);
            const auto found = NearestElement(parts, drawing, at.x(), at.y());
            if (found && found->Partnr == l.Partnr) {
                rightClick(surface, at);
                lineEdited = true;
            }
        }
    }
    failures += !lineEdited;

    // An ellipse drawn with its tool, then tinted.
    SketchEditor &editor = tab->editor();
    editor.clickToolButton(Tool::Ellipse);
    editor.mousePress({40, 40}, MouseButton::Left);
    editor.mouseMove({140, 110});
    editor.mousePress({140, 110}, MouseButton::Right);
    tab->renderSketch();
    rightClick(surface, QPoint(90, 75));

    // A text with the text tool.
    tab->setTextDialogRunner([&](TextPartDialog &dialog) {
        dialog.textEdit()->setPlainText(QStringLiteral("Press together"));
        dialog.styleButton(0)->click();
        click(dialog.paletteWidget(), QPoint(27 * 2 + 10, 10));
        shot(&dialog, "edit-text");
        dialog.accept();
        dialog.hide();
        return true;
    });
    tab->toolButton(Tool::Text)->click();
    {
        const QPointF at(200, 60);
        QMouseEvent press(QEvent::MouseButtonPress, at, surface->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(surface, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, surface->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(surface, &release);
    }
    tab->setTextDialogRunner({});
    window.tabs()->setCurrentIndex(MainWindow::OverviewTab);
    window.tabs()->setCurrentIndex(MainWindow::DrawingTab);
    shot(&window, "edit-drawing-edited");

    // The players and balls saved as a formation ...
    window.selectAllAction()->trigger();
    tab->setSaveFormationRunner([&](SaveFormationDialog &dialog) {
        dialog.categoryBox()->setEditText(QStringLiteral("Screenshots"));
        dialog.nameEdit()->setText(QStringLiteral("Triangle shape"));
        shot(&dialog, "save-formation");
        dialog.okClicked();
        dialog.hide();
        return dialog.result() == QDialog::Accepted;
    });
    window.saveFormationAction()->trigger();
    // ... and dropped into another play.
    const PlayKey edited = window.currentPlay();
    for (const PlayRow &row : window.tables().PlayDataSet) {
        const PlayKey key{row.Playtype, row.Category, row.Drillname};
        if (row.Playtype == QLatin1String("Play") && !(key == edited)) {
            window.selectWanted(key);
            break;
        }
    }
    window.tabs()->setCurrentIndex(MainWindow::DrawingTab);
    tab->setAddFormationRunner([&](AddFormationDialog &dialog) {
        dialog.categoryBox()->setCurrentText(QStringLiteral("Screenshots"));
        shot(&dialog, "add-formation");
        dialog.hide();
        return true;
    });
    tab->addFormationButton()->click();
    shot(&window, "formation-added");

    // The Field tab on the next field picture, and the previous positions
    // under a later sequence.
    tab->panel()->setCurrentIndex(1);
    tab->setFieldIndex(tab->fieldIndex() + 1);
    shot(&window, "edit-drawing-field");
    tab->panel()->setCurrentIndex(0);
    window.stepSequence(true);
    if (!tab->previousPositionsBox()->isChecked())
        tab->previousPositionsBox()->click();
    if (!tab->previousLinesBox()->isChecked())
        tab->previousLinesBox()->click();
    shot(&window, "edit-drawing-previous");
    window.tabs()->setCurrentIndex(MainWindow::OverviewTab);
    return failures;
}

// A start without the splash window and its pauses.
StartOptions quickStart()
{
    StartOptions options;
    options.firstStartPause = 0;
    options.splashMinimum = 0;
    options.showSplash = false;
    return options;
}

// A mouse button pressed, moved and released on a widget, as a hand does.
void drag(QWidget *w, QPoint from, QPoint to)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

// A training built on the "Play List" tab: five plays added from the
// browser, one dragged, the rows sorted by category, one deleted, then the
// list saved (short and complete) into OUT, emptied and opened again.
int buildAPlayList(MainWindow &window, const QString &out)
{
    int failures = 0;
    int added = 0;
    for (int t = 0; t < window.typeSelector()->count() && added < 5; ++t) {
        window.typeSelector()->setCurrentIndex(t);
        for (int c = 0; c < window.categorySelector()->count() && added < 5; ++c) {
            window.categorySelector()->setCurrentIndex(c);
            for (int n = 0; n < window.nameSelector()->count() && added < 5; ++n) {
                window.nameSelector()->setCurrentIndex(n);
                window.playListCommands()->addCurrentPlay();
                ++added;
            }
        }
    }
    window.playListPage()->titleField()->setText(QStringLiteral("Tuesday training"));
    window.playList()->setTitle(QStringLiteral("Tuesday training"));
    window.tabs()->setCurrentIndex(MainWindow::ListTab);
    PlayListGrid *grid = window.playListPage()->grid();
    const auto rowAt = [grid](int row) {
        return QPoint(grid->columnViewportPosition(3) + 10, grid->rowViewportPosition(row) + grid->rowHeight(row) / 2);
    };
    failures += !save(&window, out + QStringLiteral("/play-list-added.png"));
    drag(grid->viewport(), rowAt(4), rowAt(1));
    failures += !save(&window, out + QStringLiteral("/play-list-dragged.png"));
    QHeaderView *header = grid->horizontalHeader();
    const QPoint category(header->sectionViewportPosition(2) + 10, header->height() / 2);
    drag(header->viewport(), category, category);
    failures += !save(&window, out + QStringLiteral("/play-list-sorted.png"));
    grid->selectRow(2);
    window.playListPage()->deleteButton()->click();
    failures += !save(&window, out + QStringLiteral("/play-list-deleted.png"));

    const FileChooser oldChooser = fileChooser();
    for (const char *file : {"/training.clt", "/training.lst"}) {
        fileChooser() = [&](QWidget *, const FileRequest &) { return out + QLatin1String(file); };
        window.playListCommands()->saveDialog();
    }
    fileChooser() = oldChooser;
    window.playListCommands()->clearList();
    failures += !save(&window, out + QStringLiteral("/play-list-cleared.png"));
    window.playListCommands()->openFile(out + QStringLiteral("/training.lst"));
    failures += !save(&window, out + QStringLiteral("/play-list-reopened.png"));
    // The list's own print dialog.
    dialogRunner() = [&](QDialog &dialog) {
        dialog.show();
        failures += !save(&dialog, out + QStringLiteral("/print-play-list.png"));
        dialog.hide();
        return int(QDialog::Rejected);
    };
    window.printAction()->trigger();
    dialogRunner() = {};
    return failures;
}

// The program started again: the last list is back on its tab.
int playListAfterRestart(const QString &out)
{
    MainWindow window(quickStart());
    window.show();
    if (!window.startUp())
        return 1;
    window.tabs()->setCurrentIndex(MainWindow::ListTab);
    const int failures = !save(&window, out + QStringLiteral("/play-list-restarted.png"));
    window.close();
    return failures;
}

// The control file lives in the machine's common folder, where it keeps each
// login's database folder from one run to the next: a run under another HOME
// would then open the folder of an earlier run instead of the one filled with
// the example plays here. The pictures are taken with a common folder of their
// own under HOME, so each HOME is a machine of its own.
static void keepCommonFolderUnderHome()
{
    const QByteArray common = QFile::encodeName(QDir::homePath()) + "/.local/share/pitchlore-screenshot-common";
    QDir().mkpath(QFile::decodeName(common));
    QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = "/usr/local/share:/usr/share";
    qputenv("XDG_DATA_DIRS", common + ':' + dirs);
}

int main(int argc, char **argv)
{
    keepCommonFolderUnderHome();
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

    MainWindow window(quickStart());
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
    // A larger window: the sketches grow with it, the selection with them.
    const QSize classic = window.size();
    window.resize(1600, 1000);
    failures += !save(&window, out + QStringLiteral("/edit-drawing-large.png"));
    window.tabs()->setCurrentIndex(MainWindow::OverviewTab);
    failures += !save(&window, out + QStringLiteral("/overview-large.png"));
    window.resize(classic);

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
    picture("export-play");
    window.exportPlayAction()->trigger();
    picture("export-category");
    window.exportCategoryAction()->trigger();
    dialogRunner() = {};

    // "Prepare Print", then its preview in each layout for the category.
    struct Layout
    {
        const char *name;
        bool columns;
        bool newspaper;
        int count;
        bool noText;
    };
    const Layout layouts[] = {
        {"print-preview-rows", false, false, 2, false},
        {"print-preview-columns", true, false, 3, false},
        {"print-preview-columns-notext", true, false, 3, true},
        {"print-preview-newspaper", true, true, 2, false},
    };
    QString previewName;
    // A print preview with every page in view.
    const auto previewShot = [&](QDialog &dialog) {
        dialog.resize(1200, 900);
        dialog.show();
        QApplication::processEvents();
        // Every page at once, so the pictures show beside the contents page.
        if (auto *pages = dialog.findChild<QPrintPreviewWidget *>()) {
            pages->setViewMode(QPrintPreviewWidget::AllPagesView);
            pages->fitInView();
        }
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        failures += !save(&dialog, out + QStringLiteral("/") + previewName + QStringLiteral(".png"));
        dialog.hide();
        return int(QDialog::Rejected);
    };
    dialogRunner() = [&](QDialog &dialog) {
        if (auto *print = qobject_cast<PrintDialog *>(&dialog)) {
            print->categoryButton()->setChecked(true);
            print->headerBox()->setChecked(true);
            print->contentsBox()->setChecked(true);
            print->titleEdit()->setText(QStringLiteral("Spring session"));
            print->show();
            failures += !save(print, out + QStringLiteral("/print.png"));
            for (const Layout &layout : layouts) {
                previewName = QLatin1String(layout.name);
                (layout.columns ? print->columnsButton() : print->rowsButton())->setChecked(true);
                print->newspaperBox()->setChecked(layout.newspaper);
                print->columnsEdit()->setText(QString::number(layout.count));
                print->noTextBox()->setChecked(layout.noText);
                print->okButton()->click();
            }
            print->hide();
            return int(QDialog::Rejected);
        }
        return previewShot(dialog);
    };
    window.printPlay();

    // The older form, its print mode dialog and its preview in columns.
    WriteParam(window.tables().ParamDataSet, keys::Oldprint, QString(), true, 0);
    dialogRunner() = [&](QDialog &dialog) {
        if (auto *classic = qobject_cast<ClassicPrintDialog *>(&dialog)) {
            classic->categoryButton()->setChecked(true);
            classic->columnsButton()->click();
            classic->show();
            failures += !save(classic, out + QStringLiteral("/print-old.png"));
            classic->modeButton()->click();
            previewName = QStringLiteral("print-old-preview-columns");
            classic->okButton()->click();
            classic->hide();
            return int(QDialog::Rejected);
        }
        if (qobject_cast<PrintModeDialog *>(&dialog)) {
            dialog.show();
            failures += !save(&dialog, out + QStringLiteral("/print-mode.png"));
            dialog.hide();
            return int(QDialog::Rejected);
        }
        return previewShot(dialog);
    };
    window.printPlay();
    WriteParam(window.tables().ParamDataSet, keys::Oldprint, QString(), false, 0);
    dialogRunner() = {};

    // The PDF page of the export dialog, in category mode.
    PdfExportTab pdfTab;
    pdfTab.setCategoryMode(true);
    pdfTab.setReaderAvailable(true);
    pdfTab.readSettings(window.tables().ParamDataSet);
    pdfTab.show();
    failures += !save(&pdfTab, out + QStringLiteral("/pdf-tab.png"));

    // The PDF documents of the current play and of its category, as the
    // export writes them with the options above (the script turns their
    // pages into pictures).
    {
        ReportPlays source;
        source.playFolder = window.database()->playFolder();
        source.appearance = window.renderState();
        const PlayKey current = window.currentPlay();
        for (int i = 0; i < window.nameSelector()->count(); ++i)
            source.plays.append({current.Playtype, current.Category, window.nameSelector()->itemText(i)});
        PdfOptions options = pdfTab.options();
        options.showHeader = options.showContents = true;
        failures += !writeCategoryPdf(source, current.Category, options, out + QStringLiteral("/category.pdf")).isOk();
        source.plays = {current};
        failures += !writePlayPdf(source, PdfOptions(), out + QStringLiteral("/play.pdf")).isOk();
    }

    // The export dialog on its GIF tab with the page options on, and the
    // animation's page of the current play as that tab writes it.
    dialogRunner() = [&](QDialog &dialog) {
        if (auto *exporter = dynamic_cast<ExportDialog *>(&dialog)) {
            GifExportTab *gif = window.gifExportTab();
            exporter->tabs()->setCurrentWidget(gif);
            gif->htmlBox()->setChecked(true);
            gif->headerBox()->setChecked(true);
            exporter->show();
            failures += !save(exporter, out + QStringLiteral("/export-gif.png"));
            exporter->hide();
        }
        return int(QDialog::Rejected);
    };
    window.exportPlayAction()->trigger();
    // The FLASH tab with its bar preview, in a colour and greyed without buttons.
    dialogRunner() = [&](QDialog &dialog) {
        if (auto *exporter = dynamic_cast<ExportDialog *>(&dialog)) {
            FlashExportTab *flash = window.flashExportTab();
            exporter->tabs()->setCurrentWidget(flash);
            flash->setColourDialogRunner([](QColorDialog &colours) {
                colours.setCurrentColor(QColor(200, 40, 40));
                return true;
            });
            flash->chooseColour();
            exporter->show();
            failures += !save(exporter, out + QStringLiteral("/export-flash.png"));
            flash->buttonsBox()->setChecked(false);
            failures += !save(exporter, out + QStringLiteral("/export-flash-nobuttons.png"));
            flash->buttonsBox()->setChecked(true);
            exporter->hide();
        }
        return int(QDialog::Rejected);
    };
    window.exportPlayAction()->trigger();
    dialogRunner() = {};
    {
        const PlayKey current = window.currentPlay();
        ExportSource source;
        source.folder = window.database()->playFolder();
        source.type = current.Playtype;
        source.category = current.Category;
        source.plays = {current.Drillname};
        source.appearance = window.renderState();
        ExportOptions options = window.gifExportTab()->pageOptions();
        options.header = true;
        const QString page = out + QStringLiteral("/gif-page/play.html");
        QDir().mkpath(out + QStringLiteral("/gif-page"));
        failures += !formatForPath(page)->write(source, options, page, {}).isOk();
    }

    // The Video tab with the page options on.
    dialogRunner() = [&](QDialog &dialog) {
        if (auto *exporter = dynamic_cast<ExportDialog *>(&dialog)) {
            VideoExportTab *video = window.videoExportTab();
            exporter->tabs()->setCurrentWidget(video);
            video->htmlBox()->setChecked(true);
            exporter->show();
            failures += !save(exporter, out + QStringLiteral("/export-video.png"));
            exporter->hide();
        }
        return int(QDialog::Rejected);
    };
    window.exportPlayAction()->trigger();
    dialogRunner() = {};

    failures += pictureAnimations(window, out + QStringLiteral("/animation"));
    failures += editAsACoach(window, out);

    // Help as a desktop without a web browser shows it: the program's own window.
    helpBrowser() = [](const QUrl &) { return false; };
    window.tabs()->setCurrentIndex(MainWindow::OverviewTab);
    window.tabHelpAction()->trigger();
    if (HelpWindow *help = HelpWindow::existing())
        failures += !save(help, out + QStringLiteral("/help-window.png"));
    else
        failures += 1;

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
        // A club crest chosen with "Browse ..." in the logo group (dropped again by Cancel).
        const QString crest = QDir(QDir::tempPath()).filePath(QStringLiteral("Club crest.png"));
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 128));
        {
            QPainter painter(&picture);
            painter.setBrush(QColor(255, 215, 0));
            painter.drawEllipse(QPoint(150, 100), 80, 80);
        }
        picture.save(crest);
        dialog.setPictureChooser([&](QWidget *, const QString &) { return crest; });
        pages->setCurrentIndex(PreferencesDialog::ExportTab);
        dialog.findChild<QPushButton *>(QStringLiteral("browseLogo"))->click();
        shoot(dialog, QStringLiteral("preferences-logo"));
        QFile::remove(crest);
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

    // File > Send Play...: the wizard's two pages, and the address book of
    // the "..." button with a few addresses and a group.
    {
        ParamDataSet &params = window.tables().ParamDataSet;
        WriteParam(params, keys::Yoursmt, QStringLiteral("smtp.club.org"), true, 0);
        AddressBook book(params);
        book.addAddress(QStringLiteral("Ann"), QStringLiteral("Smith"), QStringLiteral("ann.smith@club.org"));
        book.addAddress(QStringLiteral("Bob"), QString(), QStringLiteral("bob@club.org"));
        book.addAddress(QString(), QString(), QStringLiteral("keeper.coach@team.net"));
        book.addGroup(QStringLiteral("keepers"));
        book.addGroup(QStringLiteral("u12 coaches"));
        book.saveMembers(book.findGroup(QStringLiteral("Keepers"))->number,
                         {QStringLiteral("bob@club.org"), QStringLiteral("keeper.coach@team.net")});
        dialogRunner() = [&](QDialog &dialog) {
            if (auto *addresses = qobject_cast<AddressBookDialog *>(&dialog)) {
                shoot(dialog, QStringLiteral("mail-addresses"));
                addresses->tabs()->setCurrentIndex(AddressBookDialog::GroupsTab);
                shoot(dialog, QStringLiteral("mail-groups"));
                addresses->tabs()->setCurrentIndex(AddressBookDialog::SelectTab);
                dialog.accept();
                return int(QDialog::Accepted);
            }
            auto *wizard = qobject_cast<SendMailWizard *>(&dialog);
            if (!wizard)
                return int(QDialog::Rejected);
            wizard->findChild<QRadioButton *>(QStringLiteral("html"))->click();
            wizard->findChild<QCheckBox *>(QStringLiteral("animation"))->click();
            shoot(dialog, QStringLiteral("mail-format"));
            wizard->nextButton()->click();
            wizard->findChild<QLineEdit *>(QStringLiteral("to"))->setText(QStringLiteral("keepers; ann.smith@club.org"));
            wizard->findChild<QPlainTextEdit *>(QStringLiteral("text"))->setPlainText(QStringLiteral("For Thursday's session."));
            shoot(dialog, QStringLiteral("mail-recipients"));
            wizard->findChild<QToolButton *>(QStringLiteral("ccBook"))->click();
            dialog.reject();
            return int(QDialog::Rejected);
        };
        window.sendPlayAction()->trigger();
        dialogRunner() = {};
    }

    failures += buildAPlayList(window, out);
    window.close();
    failures += playListAfterRestart(out);
    return failures == 0 ? 0 : 1;
}
