#include "store/identity.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace pitchlore {

QString identityKey(const QString &systemName)
{
    QString key;
    for (const QChar c : systemName) {
        // Only ASCII letters matter, so only they are upper-cased.
        char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            u = char16_t(u - u'a' + u'A');
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z'))
            key.append(QChar(u));
    }
    if (key.isEmpty())
        return QStringLiteral("X");
    return key.left(255);
}

QString computerNameKey()
{
    return identityKey(QSysInfo::machineHostName());
}

QString loginNameKey()
{
    // The user database first; the environment only when it has no entry
    // (containers running under an unnamed uid).
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return identityKey(QString::fromLocal8Bit(pw->pw_name));
    QString name = qEnvironmentVariable("LOGNAME");
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return identityKey(name);
}

} // namespace pitchlore
