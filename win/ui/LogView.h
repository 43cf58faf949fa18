#pragma once
// The coloured, read-only log view of the setup panel. Each appended text takes
// the colour set last. Appends are collected and put on screen at most once
// per screen refresh: when a replay delivers lines much faster than the screen
// can show them, the view does one insert per refresh instead of one per line,
// and ends with exactly the same text and colours. Every read (text, line
// count) answers as if each append had been made at once.
#include <QColor>
#include <QPlainTextEdit>
#include <QString>

#include <vector>

class QTimer;

namespace fixui {

class LogView : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit LogView(QWidget* parent);

    void SetColour(const QColor& colour) { colour_ = colour; }
    void Append(const QString& text);
    void Clear();                          // empty it
    void ReplaceText(const QString& text); // whole text, in the current colour
    // Whole text, wrapped at the view's width until the next Clear(): a
    // message such as why a port could not be opened is read whole.
    void ShowMessage(const QString& text);
    // Lines as an edit control counts them: one more than the line breaks (a
    // CR LF pair, a lone LF or a lone CR each end one line).
    int LineCount() const { return lineCount_; }

    // The whole text, pending appends included.
    QString Text();
    // The colour of the character at `position` of Text().
    QColor ColourAt(int position);

    // Puts the pending appends on screen now.
    void Flush();

  private:
    struct Piece {
        QString text;
        QColor colour;
    };
    static int CountBreaks(const QString& text, bool& lastWasCr);

    QColor colour_ = Qt::black;
    std::vector<Piece> pending_;
    QTimer* flushTimer_;
    int lineCount_ = 1;
    bool endsWithCr_ = false;
    bool followEnd_ = true;
};

} // namespace fixui
