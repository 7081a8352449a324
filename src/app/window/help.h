#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace pitchlore {

// Help is a folder of HTML pages shipped with the program, one page per topic
// name ("overview", "edit", "text", "playlist", "addplay", ...), with an
// index page as the contents.
QString helpFolder();
QUrl helpTopicUrl(const QString &topic); // the contents page for an empty topic

// Shows a help page in the desktop's web browser; false when there is none
// or it could not be started. Tests replace it.
using HelpBrowser = std::function<bool(const QUrl &page)>;
HelpBrowser &helpBrowser();
bool openInDefaultBrowser(const QUrl &page);

// Opens the page of a topic (the contents for an empty topic) in the browser,
// or in the program's own help window when no browser takes it; falls back
// to the contents when the topic has no page yet. False only when neither
// page exists.
bool openHelpTopic(const QString &topic = QString());

} // namespace pitchlore
