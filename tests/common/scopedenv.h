#pragma once

#include <QByteArray>

#include <optional>
#include <utility>
#include <vector>

namespace pitchlore::test {

// Sets environment variables for the lifetime of the object and restores
// their earlier values (or their absence) afterwards.
class ScopedEnv
{
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;
    ~ScopedEnv()
    {
        for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }

    void set(const QByteArray &name, const QByteArray &value)
    {
        std::optional<QByteArray> old;
        if (qEnvironmentVariableIsSet(name.constData()))
            old = qgetenv(name.constData());
        mSaved.emplace_back(name, old);
        qputenv(name.constData(), value);
    }

private:
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> mSaved;
};

} // namespace pitchlore::test
