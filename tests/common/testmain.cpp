// Test entry: a GUI application on the offscreen platform (fonts and painting
// work headless), with HOME pointed at a scratch folder for the whole run so
// that no test can touch the real user's files.
#include <gtest/gtest.h>

#include <QTemporaryDir>

// testmain_widgets.cpp builds the same entry with a QApplication.
#ifdef PITCHLORE_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    // The first data folder counts as the all-users folder, and tests run as
    // root would find /usr/local/share writable: keep it in the scratch home too.
    qputenv("XDG_DATA_DIRS", (home.path() + "/common:/usr/local/share:/usr/share").toLocal8Bit());
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
