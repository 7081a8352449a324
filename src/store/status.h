#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace pitchlore {

// The one error shape of the core libraries. A Status is either ok or carries
// a code (for callers that branch on the kind of failure), the text shown to
// the user exactly as the program words it, and an optional detail (the
// system's reason, a line number) for logs and tests.
class Status
{
public:
    enum class Code {
        Ok,
        Failed,      // anything without a more specific code
        Cancelled,   // the user (or a callback) stopped the work
        NotFound,    // a file, play or sequence that is not there
        NotAFile,    // a path that is a folder, a pipe, a device
        TooLarge,    // input beyond what the program will take in
        Corrupt,     // a file that does not follow its format
        Unsupported, // a file kind or version the program does not read
        Invalid,     // a value the program refuses (a name, a key, an option)
        Conflict,    // the target is taken by something else
        Busy,        // another writer holds the folder
        ReadFailed,  // the system refused or failed a read
        WriteFailed, // the system refused or failed a write (disk full, rights)
    };

    Status() = default;

    static Status ok() { return {}; }
    static Status error(Code code, QString message, QString detail = {})
    {
        Status s;
        s.mCode = code == Code::Ok ? Code::Failed : code;
        s.mMessage = std::move(message);
        s.mDetail = std::move(detail);
        return s;
    }
    static Status failed(QString message, QString detail = {})
    {
        return error(Code::Failed, std::move(message), std::move(detail));
    }
    static Status cancelled(QString message = {})
    {
        return error(Code::Cancelled, std::move(message));
    }

    bool isOk() const { return mCode == Code::Ok; }
    explicit operator bool() const { return isOk(); }
    Code code() const { return mCode; }
    bool is(Code code) const { return mCode == code; }
    const QString &message() const { return mMessage; }
    const QString &detail() const { return mDetail; }

    // The message followed by the detail in parentheses when there is one.
    QString fullText() const
    {
        if (mDetail.isEmpty())
            return mMessage;
        if (mMessage.isEmpty())
            return mDetail;
        return mMessage + QStringLiteral(" (") + mDetail + QLatin1Char(')');
    }

private:
    Code mCode = Code::Ok;
    QString mMessage;
    QString mDetail;
};

// A value, or the Status that says why there is none.
template <typename T>
class Result
{
public:
    Result(T value) : mValue(std::move(value)) {}
    Result(Status status) : mStatus(std::move(status))
    {
        if (mStatus.isOk())
            mStatus = Status::failed(QString()); // an ok status without a value is a caller error
    }

    bool isOk() const { return mValue.has_value(); }
    explicit operator bool() const { return isOk(); }
    const Status &status() const { return mStatus; }

    const T &value() const & { return *mValue; }
    T &value() & { return *mValue; }
    T &&value() && { return std::move(*mValue); }
    const T &operator*() const & { return *mValue; }
    T &operator*() & { return *mValue; }
    const T *operator->() const { return &*mValue; }
    T *operator->() { return &*mValue; }
    T valueOr(T fallback) const { return mValue ? *mValue : std::move(fallback); }

private:
    std::optional<T> mValue;
    Status mStatus;
};

} // namespace pitchlore
