#include "GPSMonitorController.h"

#include "DrawReplay.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>

namespace {

constexpr float kMonitorFontSize = 10;

QTextCharFormat lineFormat(bool recognised) {
    QTextCharFormat format;
    format.setForeground(recognised ? QColor(0, 255, 0) : QColor(255, 255, 0));
    return format;
}

} // namespace

GPSMonitorController::GPSMonitorController(QObject* parent) : QObject(parent) {
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(kFlushIntervalMs);
    connect(&flushTimer_, &QTimer::timeout, this, &GPSMonitorController::flushPending);
}

void GPSMonitorController::setOutlets(QWidget* monitorDrawer, QWidget* monitorView,
                                      QPlainTextEdit* monitorTextView, QAbstractButton* startButton,
                                      QAbstractButton* clearButton) {
    monitorDrawer_ = monitorDrawer;
    monitorView_ = monitorView;
    monitorTextView_ = monitorTextView;
    startButton_ = startButton;
    clearButton_ = clearButton;
    if (monitorTextView_) {
        monitorTextView_->setReadOnly(true);
        // A read-only log needs no undo history; keeping one would double its memory.
        monitorTextView_->document()->setUndoRedoEnabled(false);
        // Each line ends in a line end, which opens the block the next line goes
        // into: the newest kMaxLines lines are that many blocks plus the open one.
        monitorTextView_->setMaximumBlockCount(kMaxLines + 1);
    }
    if (startButton_)
        connect(startButton_, &QAbstractButton::clicked, this,
                &GPSMonitorController::onGPSMonitorStart);
    if (clearButton_)
        connect(clearButton_, &QAbstractButton::clicked, this,
                &GPSMonitorController::onGPSMonitorClear);
}

void GPSMonitorController::setTextLookup(TextLookup lookup) {
    lookup_ = std::move(lookup);
}

QString GPSMonitorController::text(const char* key) const {
    const QString k = QString::fromLatin1(key);
    return lookup_ ? lookup_(k) : k;
}

void GPSMonitorController::awakeFromNib() {
    onGPSMonitorStart();
    if (monitorDrawer_) monitorDrawer_->show();
}

void GPSMonitorController::append(const QString& text, bool recognised) {
    if (!start_ || text.isEmpty()) return;
    pending_.push_back(Piece{text, recognised});
    if (flushTimer_.isActive() || flushPosted_) return;
    const qint64 since = flushed_.isValid() ? flushed_.elapsed() : kFlushIntervalMs;
    if (since >= kFlushIntervalMs) {
        // Queued behind the rest of the burst, ahead of the window's repaint.
        flushPosted_ = true;
        QMetaObject::invokeMethod(this, &GPSMonitorController::flushPending, Qt::QueuedConnection);
    } else {
        flushTimer_.start(static_cast<int>(kFlushIntervalMs - since));
    }
}

void GPSMonitorController::flushPending() {
    flushTimer_.stop();
    flushPosted_ = false;
    if (pending_.empty()) return;
    if (!monitorTextView_) {
        pending_.clear();
        return;
    }
    flushed_.start();
    QTextCursor cursor(monitorTextView_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // Neighbouring pieces of one colour go in as one insertion.
    std::size_t i = 0;
    while (i < pending_.size()) {
        const bool recognised = pending_[i].recognised;
        QString run;
        for (; i < pending_.size() && pending_[i].recognised == recognised; ++i)
            run += pending_[i].text;
        cursor.insertText(run, lineFormat(recognised));
    }
    cursor.endEditBlock();
    pending_.clear();
    QScrollBar* bar = monitorTextView_->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void GPSMonitorController::onGPSMonitorStart() {
    start_ = !start_;
    if (start_) {
        if (monitorTextView_)
            monitorTextView_->setFont(
                qtFont(Font{Font::Face::Label, kMonitorFontSize}, monitorTextView_->logicalDpiY()));
        if (startButton_) startButton_->setText(text("NSStop"));
    } else {
        if (startButton_) startButton_->setText(text("NSStart"));
    }
}

void GPSMonitorController::onGPSMonitorClear() {
    // Text collected but not yet shown belongs to the log too.
    pending_.clear();
    flushTimer_.stop();
    if (monitorTextView_ && !monitorTextView_->document()->isEmpty()) {
        monitorTextView_->clear();
        monitorTextView_->document()->setUndoRedoEnabled(false);
        monitorTextView_->update();
    }
}

void GPSMonitorController::close() {
    if (monitorDrawer_) monitorDrawer_->hide();
    if (start_) onGPSMonitorStart();
    onGPSMonitorClear();
}
