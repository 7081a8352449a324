#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace pitchlore {

// The program's own help viewer, for desktops where no web browser opens the
// help pages: the same HTML files with their links, contents, back and
// forward. One window serves the whole run.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    static HelpWindow *instance();
    // The window when it has been made, without making it.
    static HelpWindow *existing();

    void showPage(const QUrl &page);
    QTextBrowser *browser() const { return mBrowser; }
    QUrl page() const;

private:
    explicit HelpWindow(QWidget *parent = nullptr);

    QTextBrowser *mBrowser = nullptr;
    QToolButton *mBack = nullptr;
    QToolButton *mForward = nullptr;
    QToolButton *mContents = nullptr;
};

} // namespace pitchlore
