#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace pitchlore::cli {

// Checks that `args` hold nothing but an optional "-d FOLDER" (a lone "-d" at
// the end is ignored, as the program does). On bad usage returns the message.
std::optional<QString> checkFolderOption(const QStringList &args);

} // namespace pitchlore::cli
