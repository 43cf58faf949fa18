#pragma once
// The history drawer's content: the span choice (10 minutes, an hour, a
// day), the strip charts, the readout of the cursor and the export buttons.
// Laid out in code; the texts come from the message-text table.
#include "TextLookup.h"

#include <QWidget>

class HistoryView;
class QComboBox;
class QLabel;
class QPushButton;

class HistoryPanel : public QWidget {
    Q_OBJECT
  public:
    explicit HistoryPanel(QWidget* parent = nullptr);
    void setTextLookup(const TextLookup& text);

    HistoryView* chartView() const { return view_; }
    QComboBox* spanBox() const { return span_; }
    QLabel* readout() const { return readout_; }
    QPushButton* csvButton() const { return csv_; }
    QPushButton* pngButton() const { return png_; }

  private:
    QLabel* spanCaption_;
    QComboBox* span_;
    HistoryView* view_;
    QLabel* readout_;
    QPushButton* csv_;
    QPushButton* png_;
};
