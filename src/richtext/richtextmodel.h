#pragma once

#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

namespace pitchlore {

// The formatting the sequence texts can carry, independent of any widget.
// The RTF reader produces it, the RTF writer consumes it, and the document
// conversions map it onto QTextDocument; this keeps the RTF code free of
// fonts and windows so it also runs in the command-line tool.
enum class VerticalPosition { Normal, Superscript, Subscript };
enum class ParagraphAlignment { Left, Center, Right };

struct RunFormat
{
    QString fontName = QStringLiteral("Arial");
    int halfPoints = 20; // RTF sizes are in half-points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<QRgb> color; // unset: the automatic colour
    VerticalPosition position = VerticalPosition::Normal;

    bool operator==(const RunFormat &) const = default;
};

struct RichRun
{
    QString text;
    RunFormat format;

    bool operator==(const RichRun &) const = default;
};

struct RichParagraph
{
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    bool bullet = false;
    QList<RichRun> runs;
    // The format of the paragraph mark; what typing in an empty paragraph uses.
    RunFormat markFormat;

    QString text() const;
    bool operator==(const RichParagraph &) const = default;
};

struct RichText
{
    QList<RichParagraph> paragraphs;
    // Used for the header of the written RTF when the text has no runs.
    RunFormat defaultFormat;

    // Paragraph texts joined by CR LF.
    QString plainText() const;
};

} // namespace pitchlore
