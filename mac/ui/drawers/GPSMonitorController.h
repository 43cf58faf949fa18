#pragma once

#include "GPSOutlets.h"
#include "TextLookup.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

class QAbstractButton;
class QPlainTextEdit;
class QWidget;

// The monitor drawer: the raw sentences as they arrive, decoded ones in green and
// everything else in yellow, with a start/stop button and a clear button. The log
// is the text view's own content and holds the newest kMaxLines lines: a monitor
// left running for days drops its oldest lines instead of growing without end.
//
// Lines can arrive far faster than a screen refreshes, so appended text is
// collected and written into the view at most once per refresh, in order; the
// final content is the same as if every piece had been written at once. The
// lines of one burst, handled in one go, are written right after it, so that
// they are painted with the window's other changes of that burst.
class GPSMonitorController : public QObject, public GPSMonitorOutlet {
    Q_OBJECT
  public:
    // How long appended text may wait before it is shown: one screen refresh.
    static constexpr int kFlushIntervalMs = 16;
    // Lines the log keeps; older ones are dropped as new ones arrive. About 40
    // minutes of a receiver's eight lines a second, some 20 MB of text view.
    static constexpr int kMaxLines = 20000;

    explicit GPSMonitorController(QObject* parent = nullptr);

    // Connects the drawer, its content view, the text view and the two buttons
    // (none owned) and wires the buttons to onGPSMonitorStart / onGPSMonitorClear.
    void setOutlets(QWidget* monitorDrawer, QWidget* monitorView, QPlainTextEdit* monitorTextView,
                    QAbstractButton* startButton, QAbstractButton* clearButton);
    // Where the button titles "NSStart" and "NSStop" come from.
    void setTextLookup(TextLookup lookup);
    // Once the outlets are set: start the monitor and open the drawer.
    void awakeFromNib();

    // Appends text at the end of the log, green when recognised (a decoded
    // sentence), yellow otherwise. Empty text, or any text while the monitor
    // is stopped, is dropped.
    void append(const QString& text, bool recognised) override;

    // Stops a running monitor or starts a stopped one.
    void onGPSMonitorStart();
    // Empties the log.
    void onGPSMonitorClear();
    // Closes the drawer, stops the monitor and empties the log.
    void close();

    bool isStarted() const { return start_; }
    // Writes any collected text into the view now.
    void flushPending();

  private:
    struct Piece {
        QString text;
        bool recognised;
    };

    QString text(const char* key) const;

    QWidget* monitorDrawer_ = nullptr;
    QWidget* monitorView_ = nullptr;
    QPlainTextEdit* monitorTextView_ = nullptr;
    QAbstractButton* startButton_ = nullptr;
    QAbstractButton* clearButton_ = nullptr;
    TextLookup lookup_;
    bool start_ = false;
    std::vector<Piece> pending_;
    QTimer flushTimer_;
    QElapsedTimer flushed_;    // since the last write into the view
    bool flushPosted_ = false; // a write is queued behind the current burst
};
