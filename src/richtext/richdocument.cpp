/*
 * Carries formatted text between the RichText model and QTextDocument, in both directions.
 * charFormatOf and runFormatOf translate one character format each way, blockFormatOf and
 * alignmentOf do so for alignment. setDocumentRichText and documentRichText walk whole texts with
 * them, and the two RTF functions at the end add parsing and writing around that walk. A change to
 * one direction needs its counterpart in the other, or a text changes when it is loaded and stored
 * again.
 */
#include "richtext/richdocument.h"

#include "richtext/plaintextrtf.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace pitchlore {

namespace {

QTextBlockFormat blockFormatOf(const RichParagraph &p)
{
    QTextBlockFormat f;
    switch (p.alignment) {
    case ParagraphAlignment::Left: f.setAlignment(Qt::AlignLeft); break;
    case ParagraphAlignment::Center: f.setAlignment(Qt::AlignHCenter); break;
    case ParagraphAlignment::Right: f.setAlignment(Qt::AlignRight); break;
    }
    return f;
}

// Alignments the model has no value for, such as justified, read as Left.
ParagraphAlignment alignmentOf(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return ParagraphAlignment::Center;
    if (a & (Qt::AlignRight | Qt::AlignTrailing))
        return ParagraphAlignment::Right;
    return ParagraphAlignment::Left;
}

} // namespace

QTextCharFormat charFormatOf(const RunFormat &format)
{
    QTextCharFormat f;
    f.setFontFamilies({format.fontName});
    // Half-points keep sizes like 10.5 pt exact: 21 / 2.0 is 10.5.
    f.setFontPointSize(format.halfPoints / 2.0);
    f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(format.italic);
    f.setFontUnderline(format.underline);
    f.setFontStrikeOut(format.strike);
    // An automatic colour leaves the brush unset, and runFormatOf relies on that: it reports a
    // colour only where the property exists.
    if (format.color)
        f.setForeground(QColor::fromRgb(*format.color));
    switch (format.position) {
    case VerticalPosition::Normal: f.setVerticalAlignment(QTextCharFormat::AlignNormal); break;
    case VerticalPosition::Superscript: f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); break;
    case VerticalPosition::Subscript: f.setVerticalAlignment(QTextCharFormat::AlignSubScript); break;
    }
    return f;
}

RunFormat runFormatOf(const QTextCharFormat &format, const QFont &font)
{
    // What the format sets itself wins; resolve fills the rest from font.
    const QFont f = format.font().resolve(font);
    RunFormat r;
    r.fontName = f.family();
    // pointSizeF is not positive for a font sized in pixels. Those are converted at 96 pixels to
    // the inch, so 16 pixels become 12 pt. With neither size known, 10 pt is taken.
    double points = f.pointSizeF();
    if (points <= 0 && f.pixelSize() > 0)
        points = f.pixelSize() * 72.0 / 96.0;
    if (points <= 0)
        points = 10;
    // Rounds to the nearest half-point, so 10.3 pt becomes 21, and keeps the size at 1 or more.
    r.halfPoints = std::max(1, int(std::lround(points * 2)));
    // Weights between Normal and DemiBold count as not bold, since the model knows only on and
    // off.
    r.bold = f.weight() >= QFont::DemiBold;
    r.italic = f.italic();
    r.underline = f.underline();
    r.strike = f.strikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        r.color = format.foreground().color().rgb();
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: r.position = VerticalPosition::Superscript; break;
    case QTextCharFormat::AlignSubScript: r.position = VerticalPosition::Subscript; break;
    default: r.position = VerticalPosition::Normal; break;
    }
    return r;
}

void setDocumentRichText(QTextDocument *doc, const RichText &text)
{
    doc->clear();
    QTextCursor cursor(doc);
    // The edit block makes the whole fill one step for undo.
    cursor.beginEditBlock();
    QTextList *list = nullptr;
    bool firstBlock = true;
    for (const RichParagraph &p : text.paragraphs) {
        const QTextBlockFormat bf = blockFormatOf(p);
        const QTextCharFormat mark = charFormatOf(p.markFormat);
        // A cleared document still has one empty block. The first paragraph takes it over;
        // inserting a block here too would leave an empty line on top.
        if (firstBlock) {
            cursor.setBlockFormat(bf);
            cursor.setBlockCharFormat(mark);
            firstBlock = false;
        } else {
            cursor.insertBlock(bf, mark);
        }
        if (p.bullet) {
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(QTextListFormat::ListDisc);
        } else {
            // Forgetting the list makes the next bulleted paragraph start a new one.
            list = nullptr;
        }
        for (const RichRun &run : p.runs)
            cursor.insertText(run.text, charFormatOf(run.format));
        cursor.setCharFormat(mark);
    }
    cursor.endEditBlock();
}

RichText documentRichText(const QTextDocument &doc)
{
    RichText out;
    const QFont font = doc.defaultFont();
    // An empty format resolved against the default font gives the document's base format.
    out.defaultFormat = runFormatOf(QTextCharFormat(), font);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        RichParagraph p;
        p.alignment = alignmentOf(block.blockFormat().alignment());
        p.bullet = block.textList() != nullptr;
        p.markFormat = runFormatOf(block.charFormat(), font);
        // Appended before its runs are known. From here on runs go to the last paragraph of out,
        // which a line break may have replaced, and p only supplies alignment and bullet.
        out.paragraphs.append(p);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const RunFormat f = runFormatOf(frag.charFormat(), font);
            const QString text = frag.text();
            qsizetype start = 0;
            // Runs one step past the end so that the last piece is flushed by the same code. "ab",
            // a line separator and "cd" give "ab" in the current paragraph and "cd" in a new one.
            for (qsizetype i = 0; i <= text.size(); ++i) {
                const bool end = i == text.size();
                const QChar c = end ? QChar() : text[i];
                if (!end && c != QChar::LineSeparator && c != QChar::ObjectReplacementCharacter)
                    continue;
                if (i > start) {
                    // This reference must not outlive the block: appending a paragraph below can
                    // move the list's elements.
                    RichParagraph &cur = out.paragraphs.last();
                    // Neighbouring fragments can differ in properties the model lacks. Joining
                    // equal formats keeps them one run, also across a dropped object.
                    if (!cur.runs.isEmpty() && cur.runs.last().format == f)
                        cur.runs.last().text += text.mid(start, i - start);
                    else
                        cur.runs.append(RichRun{text.mid(start, i - start), f});
                }
                if (!end && c == QChar::LineSeparator) {
                    RichParagraph next;
                    next.alignment = p.alignment;
                    next.bullet = p.bullet;
                    next.markFormat = f;
                    out.paragraphs.append(next);
                }
                start = i + 1;
            }
        }
    }
    // Callers get at least one paragraph.
    if (out.paragraphs.isEmpty())
        out.paragraphs.append(RichParagraph{});
    return out;
}

void readRtfIntoDocument(QTextDocument *doc, const QString &text, const RunFormat &base)
{
    if (isRtf(text)) {
        setDocumentRichText(doc, parseRtf(text, base));
    } else {
        setDocumentRichText(doc, plainTextToRichText(text, base));
    }
}

QString documentToRtf(const QTextDocument &doc)
{
    return writeRtf(documentRichText(doc));
}

} // namespace pitchlore
