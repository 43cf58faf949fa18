#include "LogView.h"

#include "BandedScrollBar.h"
#include "Window.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

namespace fixui {

LogView::LogView(QWidget* parent) : QPlainTextEdit(parent), flushTimer_(new QTimer(this)) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Repainted with every burst of lines: see BandedScrollBar.
    setVerticalScrollBar(new BandedScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new BandedScrollBar(Qt::Horizontal, this));
    setWindowTitle(QStringLiteral("RichEdit"));
    flushTimer_->setSingleShot(true);
    flushTimer_->setInterval(RefreshIntervalMs());
    connect(flushTimer_, &QTimer::timeout, this, &LogView::Flush);
    // Follow the end as the receiver's lines come in, unless the user has
    // scrolled back to read. The scroll range grows after an insert, when the
    // document's layout catches up, so the end is followed on the range change
    // itself; following stops when the view is moved away from the end and
    // starts again when it is moved back to it.
    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { followEnd_ = value == bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (followEnd_) bar->setValue(maximum);
    });
}

int LogView::CountBreaks(const QString& text, bool& lastWasCr) {
    int breaks = 0;
    for (QChar c : text) {
        if (c == u'\n') {
            if (!lastWasCr) ++breaks; // CR LF is one break, counted at the CR
            lastWasCr = false;
        } else if (c == u'\r') {
            ++breaks;
            lastWasCr = true;
        } else {
            lastWasCr = false;
        }
    }
    return breaks;
}

void LogView::Append(const QString& text) {
    if (text.isEmpty()) return;
    lineCount_ += CountBreaks(text, endsWithCr_);
    if (!pending_.empty() && pending_.back().colour == colour_)
        pending_.back().text += text;
    else
        pending_.push_back({text, colour_});
    if (!flushTimer_->isActive()) flushTimer_->start();
}

void LogView::Clear() {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    pending_.clear();
    flushTimer_->stop();
    clear();
    lineCount_ = 1;
    endsWithCr_ = false;
}

void LogView::ReplaceText(const QString& text) {
    Clear();
    Append(text);
    Flush();
}

void LogView::ShowMessage(const QString& text) {
    ReplaceText(text);
    // A message is read, not scanned like the receiver's lines: it wraps at
    // the view's edge (a long path anywhere), until the view is cleared.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void LogView::Flush() {
    flushTimer_->stop();
    if (pending_.empty()) return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    for (const Piece& p : pending_) {
        QTextCharFormat format;
        format.setForeground(p.colour);
        // The view's own paragraphs break at LF; a CR before it is dropped so
        // that a CR LF line shows as one line, and a lone CR breaks a line too.
        QString shown = p.text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(u'\r', u'\n');
        cursor.insertText(shown, format);
    }
    cursor.endEditBlock();
    pending_.clear();
    if (followEnd_) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QString LogView::Text() {
    Flush();
    return toPlainText();
}

QColor LogView::ColourAt(int position) {
    Flush();
    QTextCursor cursor(document());
    cursor.setPosition(position);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return cursor.charFormat().foreground().color();
}

} // namespace fixui
