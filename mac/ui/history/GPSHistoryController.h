#pragma once
// The history drawer: the GPS controller tells it what the receiver says at
// every GGA; it keeps the samples (GPSHistory: an hour at 1 Hz, a day in ten-
// second samples) and shows the chosen span in the panel's charts, with a
// cursor whose sample the readout and the charts' accessible description
// say in words. The export buttons write the shown span as CSV or PNG.
// User-interface thread only.
#include "GPSHistory.h"
#include "GPSHistoryOutlet.h"
#include "GPSHistorySampler.h"
#include "HistoryChart.h"
#include "TextLookup.h"

#include <QObject>
#include <functional>

class HistoryPanel;

class GPSHistoryController : public QObject, public GPSHistoryOutlet {
    Q_OBJECT
  public:
    // Asks for a file name to save to; an empty name: cancelled. Tests give their own.
    using SaveDialog = std::function<QString(const QString& title, const QString& filter)>;

    explicit GPSHistoryController(QObject* parent = nullptr);

    void setOutlets(HistoryPanel* panel);
    void setTextLookup(TextLookup lookup);
    void setSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }

    void historyEpoch(const GPSHistoryEpoch& epoch) override;
    // The satellite picked in the sky plot: its signal gets a line of its own.
    void setPicked(std::optional<GPSPickedSatellite> picked);

    void setSpan(GPSHistorySpan span);
    GPSHistorySpan span() const { return span_; }
    const GPSHistory& history() const { return history_; }
    // The chart's state as shown (the span's samples and the cursor).
    const HistoryChartState& chartState() const { return chart_; }

    // The buttons; false when cancelled or the file could not be written.
    bool exportCsv();
    bool exportPng();

    // Builds the charts afresh (the drawer opened).
    void showHistory() { refresh(); }

  private:
    void refresh();
    void showCursor();
    QString text(const char* key) const;

    HistoryPanel* panel_ = nullptr;
    TextLookup text_;
    SaveDialog saveDialog_;
    GPSHistory history_;
    GPSHistorySampler sampler_;
    GPSHistorySpan span_ = GPSHistorySpan::tenMinutes;
    HistoryChartState chart_;
    // The cursor follows the newest sample until the user moves it.
    bool cursorFollows_ = true;
};
