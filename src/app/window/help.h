#pragma once

#include <QString>
#include <QUrl>

namespace pitchlore {

// Help is a folder of HTML pages shipped with the program, one page per topic
// name ("overview", "edit", "text", "playlist", "addplay", ...), with an
// index page as the contents.
QString helpFolder();
QUrl helpTopicUrl(const QString &topic); // the contents page for an empty topic

// Opens the page of a topic (the contents for an empty topic) in the browser;
// falls back to the contents when the topic has no page yet. False when
// neither exists or no browser could be started.
bool openHelpTopic(const QString &topic = QString());

} // namespace pitchlore
