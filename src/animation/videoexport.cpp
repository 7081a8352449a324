#include "animation/videoexport.h"

#include "render/rounding.h"
#include "render/sketch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace pitchlore {

namespace {

constexpr QSize kFullHd(1920, 1080);

QString avReason(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return QString::fromUtf8(text);
}

int evenUp(int n)
{
    return n + (n & 1);
}

// The picture copied into a frame of even size, the last column and row
// repeated into the added ones so the edge keeps its colour.
QImage evenPicture(const QImage &image)
{
    const int w = image.width(), h = image.height();
    if (w % 2 == 0 && h % 2 == 0)
        return image;
    QImage even(evenUp(w), evenUp(h), QImage::Format_RGB32);
    for (int y = 0; y < even.height(); ++y) {
        const QRgb *from = reinterpret_cast<const QRgb *>(image.constScanLine(std::min(y, h - 1)));
        QRgb *to = reinterpret_cast<QRgb *>(even.scanLine(y));
        std::copy(from, from + w, to);
        if (even.width() > w)
            to[w] = from[w - 1];
    }
    return even;
}

// The encoder, the muxer and the colour conversion of one video, freed together.
class VideoEncoder
{
public:
    ~VideoEncoder()
    {
        sws_freeContext(mScaler);
        av_frame_free(&mFrame);
        av_packet_free(&mPacket);
        avcodec_free_context(&mCodec);
        if (mFormat) {
            if (mFormat->pb)
                avio_closep(&mFormat->pb);
            avformat_free_context(mFormat);
        }
    }

    // An empty status when ready; else why not.
    Status open(const QString &file, VideoContainer container, QSize size, int quality)
    {
        // The encoders' statistics would go to standard error of the program and the CLI.
        static const bool quiet = [] {
            av_log_set_level(AV_LOG_ERROR);
            return true;
        }();
        Q_UNUSED(quiet);
        const bool mp4 = container == VideoContainer::Mp4;
        const QByteArray name = QFile::encodeName(file);
        int e = avformat_alloc_output_context2(&mFormat, nullptr, mp4 ? "mp4" : "webm", name.constData());
        if (e < 0 || !mFormat)
            return failed(QStringLiteral("no %1 muxer").arg(mp4 ? QStringLiteral("MP4") : QStringLiteral("WebM")), e);
        const char *encoderName = mp4 ? "libx264" : "libvpx-vp9";
        const AVCodec *codec = avcodec_find_encoder_by_name(encoderName);
        if (!codec)
            return Status::error(Status::Code::WriteFailed,
                                 QStringLiteral("The %1 encoder is missing from libavcodec").arg(QLatin1String(encoderName)));
        mStream = avformat_new_stream(mFormat, nullptr);
        mCodec = avcodec_alloc_context3(codec);
        mFrame = av_frame_alloc();
        mPacket = av_packet_alloc();
        if (!mStream || !mCodec || !mFrame || !mPacket)
            return failed(QStringLiteral("out of memory"), AVERROR(ENOMEM));

        mCodec->width = size.width();
        mCodec->height = size.height();
        mCodec->pix_fmt = AV_PIX_FMT_YUV420P;
        // Delays are in 1/100 s; every frame carries its own timestamp.
        mCodec->time_base = {1, 100};
        mCodec->sample_aspect_ratio = {1, 1};
        // The conversion below uses the BT.601 matrix at limited range; say so,
        // so that players convert back with the same one.
        mCodec->colorspace = AVCOL_SPC_SMPTE170M;
        mCodec->color_primaries = AVCOL_PRI_SMPTE170M;
        mCodec->color_trc = AVCOL_TRC_SMPTE170M;
        mCodec->color_range = AVCOL_RANGE_MPEG;
        mCodec->thread_count = 0;
        if (mFormat->oformat->flags & AVFMT_GLOBALHEADER)
            mCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary *codecOptions = nullptr;
        const int q = std::clamp(quality, kMinVideoQuality, kMaxVideoQuality);
        if (mp4) {
            av_dict_set_int(&codecOptions, "crf", q, 0);
            av_dict_set(&codecOptions, "preset", "medium", 0);
        } else {
            av_dict_set_int(&codecOptions, "crf", vp9Crf(q), 0);
            // Constant quality: no bitrate target.
            mCodec->bit_rate = 0;
            av_dict_set(&codecOptions, "deadline", "good", 0);
            av_dict_set(&codecOptions, "cpu-used", "4", 0);
            av_dict_set(&codecOptions, "row-mt", "1", 0);
        }
        e = avcodec_open2(mCodec, codec, &codecOptions);
        av_dict_free(&codecOptions);
        if (e < 0)
            return failed(QStringLiteral("the encoder did not start"), e);
        if ((e = avcodec_parameters_from_context(mStream->codecpar, mCodec)) < 0)
            return failed(QStringLiteral("the encoder did not start"), e);
        mStream->time_base = mCodec->time_base;
        mStream->sample_aspect_ratio = mCodec->sample_aspect_ratio;

        if ((e = avio_open(&mFormat->pb, name.constData(), AVIO_FLAG_WRITE)) < 0)
            return failed(QStringLiteral("cannot open the file"), e);
        AVDictionary *muxOptions = nullptr;
        if (mp4)
            av_dict_set(&muxOptions, "movflags", "+faststart", 0);
        e = avformat_write_header(mFormat, &muxOptions);
        av_dict_free(&muxOptions);
        if (e < 0)
            return failed(QStringLiteral("cannot write the header"), e);

        mFrame->format = mCodec->pix_fmt;
        mFrame->width = size.width();
        mFrame->height = size.height();
        if ((e = av_frame_get_buffer(mFrame, 0)) < 0)
            return failed(QStringLiteral("out of memory"), e);
        mScaler = sws_getContext(size.width(), size.height(), AV_PIX_FMT_RGB32, size.width(), size.height(),
                                 AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        if (!mScaler)
            return Status::error(Status::Code::WriteFailed, QStringLiteral("no colour conversion to yuv420p"));
        return Status::ok();
    }

    // Encodes one picture (of the frame size) shown from `pts` for `duration`, in 1/100 s.
    Status write(const QImage &picture, qint64 pts, int duration)
    {
        int e = av_frame_make_writable(mFrame);
        if (e < 0)
            return failed(QStringLiteral("out of memory"), e);
        const uint8_t *source[1] = {picture.constBits()};
        const int stride[1] = {int(picture.bytesPerLine())};
        sws_scale(mScaler, source, stride, 0, picture.height(), mFrame->data, mFrame->linesize);
        mFrame->pts = pts;
        mDurations.insert(pts, duration);
        if ((e = avcodec_send_frame(mCodec, mFrame)) < 0)
            return failed(QStringLiteral("the encoder refused a frame"), e);
        return drain();
    }

    // Flushes the encoder and writes the end of the file.
    Status finish()
    {
        int e = avcodec_send_frame(mCodec, nullptr);
        if (e < 0)
            return failed(QStringLiteral("the encoder did not finish"), e);
        if (Status s = drain(); !s)
            return s;
        if ((e = av_write_trailer(mFormat)) < 0)
            return failed(QStringLiteral("cannot write the end of the file"), e);
        if ((e = avio_closep(&mFormat->pb)) < 0)
            return failed(QStringLiteral("cannot close the file"), e);
        return Status::ok();
    }

private:
    // VP9's scale runs to 63 where H.264's runs to 51.
    static int vp9Crf(int q) { return (q * 63 + 25) / 51; }

    static Status failed(const QString &what, int error)
    {
        return Status::error(Status::Code::WriteFailed, what, avReason(error));
    }

    Status drain()
    {
        for (;;) {
            int e = avcodec_receive_packet(mCodec, mPacket);
            if (e == AVERROR(EAGAIN) || e == AVERROR_EOF)
                return Status::ok();
            if (e < 0)
                return failed(QStringLiteral("the encoder failed"), e);
            // The encoder keeps the timestamps but not always the durations:
            // the last frame's duration makes the video as long as the delays.
            mPacket->duration = mDurations.take(mPacket->pts);
            av_packet_rescale_ts(mPacket, mCodec->time_base, mStream->time_base);
            mPacket->stream_index = mStream->index;
            e = av_interleaved_write_frame(mFormat, mPacket);
            av_packet_unref(mPacket);
            if (e < 0)
                return failed(QStringLiteral("cannot write to the file"), e);
        }
    }

    AVFormatContext *mFormat = nullptr;
    AVStream *mStream = nullptr;
    AVCodecContext *mCodec = nullptr;
    AVFrame *mFrame = nullptr;
    AVPacket *mPacket = nullptr;
    SwsContext *mScaler = nullptr;
    QHash<qint64, int> mDurations;
};

// Makes the written bytes durable before the rename puts them in place.
bool syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

std::optional<VideoContainer> videoContainerFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"mp4")
        return VideoContainer::Mp4;
    if (suffix == u"webm")
        return VideoContainer::WebM;
    return std::nullopt;
}

double videoScale(VideoSize size)
{
    switch (size) {
    case VideoSize::Normal:
        return 1;
    case VideoSize::Double:
        return 2;
    case VideoSize::FullHd: {
        const QSize one = sketchImageSize(1);
        double s = std::min(double(kFullHd.width()) / one.width(), double(kFullHd.height()) / one.height());
        // Rounding may make the picture a pixel too large; step down until it fits.
        while (!QRect(QPoint(), kFullHd).contains(QRect(QPoint(), sketchImageSize(s))))
            s -= 0.001;
        return s;
    }
    }
    return 1;
}

QSize videoFrameSize(VideoSize size)
{
    const QSize picture = sketchImageSize(videoScale(size));
    return {evenUp(picture.width()), evenUp(picture.height())};
}

std::optional<VideoSize> videoSizeFromName(const QString &name)
{
    for (VideoSize size : {VideoSize::Normal, VideoSize::Double, VideoSize::FullHd})
        if (name.compare(videoSizeName(size), Qt::CaseInsensitive) == 0)
            return size;
    return std::nullopt;
}

QString videoSizeName(VideoSize size)
{
    switch (size) {
    case VideoSize::Normal:
        return QStringLiteral("normal");
    case VideoSize::Double:
        return QStringLiteral("double");
    case VideoSize::FullHd:
        return QStringLiteral("fullhd");
    }
    return {};
}

Status exportVideo(const Animation &animation, const QString &path, const VideoOptions &options,
                   const ExportProgress &progress, const FrameShown &shown)
{
    const std::optional<VideoContainer> container = videoContainerFor(path);
    if (!container)
        return Status::error(Status::Code::Invalid, QStringLiteral("A video is written as .mp4 or .webm"));
    const int n = animation.sequenceCount();
    if (n == 0)
        return Status::error(Status::Code::Invalid, QStringLiteral("The play has no sequences to animate"));
    // One step per sequence while the frames are written, one for the end.
    const int total = n + 1;
    auto report = [&](const QString &stage, int done) { return !progress || progress(stage, done, total); };
    const auto unableToWrite = [&](const Status &why) {
        QString detail = why.message();
        if (!why.detail().isEmpty())
            detail += QStringLiteral(": ") + why.detail();
        return Status::error(Status::Code::WriteFailed, QStringLiteral("Unable to write %1").arg(path), detail);
    };

    // The muxer writes by name and seeks back to move the MP4 index to the
    // front, so the temporary is a real file beside the target.
    const QFileInfo target(path);
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                             + QStringLiteral(".XXXXXX.part"));
    if (!temporary.open())
        return unableToWrite(Status::error(Status::Code::WriteFailed, temporary.errorString()));
    temporary.close();
    const QString temporaryPath = temporary.fileName();

    if (!report(InitializingText, 0))
        return Status::cancelled();
    const QSize size = videoFrameSize(options.size);
    VideoEncoder encoder;
    if (Status s = encoder.open(temporaryPath, *container, size, options.quality); !s)
        return unableToWrite(s);

    QImage pending;
    FrameInfo pendingInfo;
    int written = 0;
    qint64 pts = 0;
    Status writeStatus;
    const auto writePending = [&](bool last) {
        const int delay = frameDelay(options.delays, pendingInfo, written, last ? written + 1 : written + 2);
        // Many players and tools drop the duration of the last frame and end
        // the video where it starts; the last picture is therefore written
        // again 1/100 s before the end, so the video lasts the whole delay everywhere.
        const int shown = last && delay > 1 ? delay - 1 : delay;
        writeStatus = encoder.write(pending, pts, shown);
        if (writeStatus && shown < delay)
            writeStatus = encoder.write(pending, pts + shown, delay - shown);
        pts += delay;
        ++written;
        return writeStatus.isOk();
    };
    const bool completed =
        produceFrames(animation, videoScale(options.size), [&](const FrameInfo &info, const QImage &image) {
            if (!pending.isNull() && !writePending(false))
                return false;
            pending = evenPicture(image);
            pendingInfo = info;
            if (shown)
                shown(image);
            return report(SavingFramesText, info.sequence);
        });
    if (!writeStatus)
        return unableToWrite(writeStatus);
    if (!completed)
        return Status::cancelled();
    if (!report(CreatingAnimationText, n))
        return Status::cancelled();
    if (!writePending(true))
        return unableToWrite(writeStatus);
    if (Status s = encoder.finish(); !s)
        return unableToWrite(s);
    if (!syncFile(temporaryPath))
        return unableToWrite(Status::error(Status::Code::WriteFailed, QStringLiteral("cannot sync the file")));
    // Readable like any other file the program writes, not only by its owner.
    QFile::setPermissions(temporaryPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(path).constData()) != 0)
        return unableToWrite(Status::error(Status::Code::WriteFailed, QStringLiteral("cannot rename the file")));
    temporary.setAutoRemove(false);
    report(CreatingAnimationText, total);
    return Status::ok();
}

} // namespace pitchlore
