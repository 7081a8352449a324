#include "app/window/helpwindow.h"

#include "app/window/help.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

// The pages are written for web browsers; the rich-text view knows only part
// of their style sheet, so the links of the navigation bar would run into
// one another and the headings lose their colour.
class PageView : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl &name) override
    {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type == QTextDocument::HtmlResource && resource.typeId() == QMetaType::QByteArray) {
            QString html = QString::fromUtf8(resource.toByteArray());
            html.replace(QStringLiteral("</a><a"), QStringLiteral("</a>&nbsp;&nbsp; <a"));
            return html;
        }
        return resource;
    }
};

QPointer<HelpWindow> &theWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}
} // namespace

HelpWindow *HelpWindow::instance()
{
    if (!theWindow())
        theWindow() = new HelpWindow;
    return theWindow();
}

HelpWindow *HelpWindow::existing()
{
    return theWindow();
}

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window ends the run even while help is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Soccer Pitchlore Help"));
    resize(860, 700); // the pictures of the pages fit without scrolling sideways

    mBack = new QToolButton(this);
    mBack->setText(QStringLiteral("&Back"));
    mForward = new QToolButton(this);
    mForward->setText(QStringLiteral("&Forward"));
    mContents = new QToolButton(this);
    mContents->setText(QStringLiteral("&Contents"));

    mBrowser = new PageView(this);
    mBrowser->document()->setDefaultStyleSheet(QStringLiteral("h1 { color: #2b6a2c; } a { color: #1a55a0; }"));
    // Links between the pages stay here; a link to the web goes to whatever
    // the desktop has for it.
    mBrowser->setOpenLinks(true);
    mBrowser->setOpenExternalLinks(true);
    mBrowser->setSearchPaths({helpFolder()});

    auto *bar = new QHBoxLayout;
    bar->addWidget(mBack);
    bar->addWidget(mForward);
    bar->addWidget(mContents);
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(mBrowser);

    mBack->setEnabled(false);
    mForward->setEnabled(false);
    connect(mBack, &QToolButton::clicked, mBrowser, &QTextBrowser::backward);
    connect(mForward, &QToolButton::clicked, mBrowser, &QTextBrowser::forward);
    connect(mContents, &QToolButton::clicked, this, [this] { showPage(helpTopicUrl(QString())); });
    connect(mBrowser, &QTextBrowser::backwardAvailable, mBack, &QToolButton::setEnabled);
    connect(mBrowser, &QTextBrowser::forwardAvailable, mForward, &QToolButton::setEnabled);
    connect(mBrowser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = mBrowser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Soccer Pitchlore Help") : title);
    });
}

void HelpWindow::showPage(const QUrl &page)
{
    mBrowser->setSource(page);
    show();
    raise();
    activateWindow();
}

QUrl HelpWindow::page() const
{
    return mBrowser->source();
}

} // namespace pitchlore
