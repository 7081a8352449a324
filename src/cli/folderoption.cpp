#include "cli/folderoption.h"

namespace pitchlore::cli {

std::optional<QString> checkFolderOption(const QStringList &args)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("-d")) {
            ++i; // the folder (absent when "-d" comes last)
            continue;
        }
        return QStringLiteral("unexpected argument '%1'").arg(args.at(i));
    }
    return std::nullopt;
}

} // namespace pitchlore::cli
