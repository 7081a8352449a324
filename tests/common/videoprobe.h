#pragma once

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pitchlore::test {

// What Debian's ffprobe reads from a video file: the first video stream's
// codec_name, width, height, pix_fmt and nb_read_frames (frames decoded),
// and the container's format_name and duration (seconds). Empty when ffprobe
// fails.
inline QMap<QString, QString> probeVideo(const QString &path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_name,width,height,pix_fmt,nb_read_frames:format=format_name,duration"),
                 QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), path});
    QMap<QString, QString> values;
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return values;
    for (const QString &line : QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            values.insert(line.left(eq), line.mid(eq + 1).trimmed());
    }
    return values;
}

// How long a video lasts as ffmpeg plays it (resampled to 100 frames a
// second, so the last frame counts only as long as it is shown); -1 on failure.
inline double playedSeconds(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                            QStringLiteral("-vf"), QStringLiteral("fps=100"), QStringLiteral("-f"),
                                            QStringLiteral("framemd5"), QStringLiteral("-")});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return -1;
    int frames = 0;
    for (const QByteArray &line : ffmpeg.readAllStandardOutput().split('\n'))
        frames += !line.isEmpty() && !line.startsWith('#');
    return frames / 100.0;
}

// The first frame of a video decoded by ffmpeg into RGB (null on failure).
inline QImage firstVideoFrame(const QString &path)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("first.png"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                            QStringLiteral("-frames:v"), QStringLiteral("1"), png});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// Whether two colours agree within what a lossy encoder changes.
inline bool nearColour(QRgb a, QRgb b, int tolerance = 24)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace pitchlore::test
