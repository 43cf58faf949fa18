#include "GPSHistoryController.h"

#include "HistoryImage.h"
#include "HistoryPanel.h"
#include "HistoryTexts.h"
#include "HistoryView.h"
#include "SkyPick.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

GPSHistoryController::GPSHistoryController(QObject* parent) : QObject(parent) {
    saveDialog_ = [](const QString& title, const QString& filter) {
        return QFileDialog::getSaveFileName(nullptr, title, QString(), filter);
    };
}

QString GPSHistoryController::text(const char* key) const {
    const QString k = QLatin1String(key);
    return text_ ? text_(k) : k;
}

void GPSHistoryController::setOutlets(HistoryPanel* panel) {
    panel_ = panel;
    connect(panel->spanBox(), &QComboBox::currentIndexChanged, this,
            [this](int index) { setSpan(static_cast<GPSHistorySpan>(std::clamp(index, 0, 2))); });
    connect(panel->chartView(), &HistoryView::cursorMoved, this, [this](std::size_t index) {
        chart_.cursor = index;
        cursorFollows_ = index + 1 == chart_.samples.size();
        showCursor();
    });
    connect(panel->csvButton(), &QPushButton::clicked, this, [this] { exportCsv(); });
    connect(panel->pngButton(), &QPushButton::clicked, this, [this] { exportPng(); });
}

void GPSHistoryController::setTextLookup(TextLookup lookup) {
    text_ = std::move(lookup);
    if (panel_) panel_->setTextLookup(text_);
    refresh();
}

void GPSHistoryController::historyEpoch(const GPSHistoryEpoch& epoch) {
    const auto sample = sampler_.sample(epoch);
    if (!sample || !history_.add(*sample)) return;
    // A closed drawer only keeps the sample; its charts are built when shown.
    // The day's charts change with each ten-second sample only.
    if (span_ == GPSHistorySpan::day && sample->second % GPSHistory::kCoarseStep != 0) return;
    if (panel_ && panel_->isVisible()) refresh();
}

void GPSHistoryController::setPicked(std::optional<GPSPickedSatellite> picked) {
    sampler_.setPicked(picked);
    refresh();
}

void GPSHistoryController::setSpan(GPSHistorySpan span) {
    span_ = span;
    cursorFollows_ = true;
    refresh();
}

void GPSHistoryController::refresh() {
    const bool hadCursor = chart_.cursor && *chart_.cursor < chart_.samples.size();
    const std::int64_t cursorSecond = hadCursor ? chart_.samples[*chart_.cursor].second : 0;
    chart_.samples = history_.samples(span_);
    chart_.spanSeconds = GPSHistorySpanSeconds(span_);
    chart_.step =
        GPSHistorySpanSeconds(span_) > GPSHistory::kFineSeconds ? GPSHistory::kCoarseStep : 1;
    chart_.endSecond = history_.lastSecond().value_or(chart_.spanSeconds);
    chart_.picked = sampler_.picked().has_value();
    const auto& picked = sampler_.picked();
    const QString signalTitle = picked ? text("NSHistSignal") + QStringLiteral("; ") +
                                             text("NSHistPickedTitle").arg(SkyPickLabel(*picked))
                                       : text("NSHistSignal");
    chart_.titles = {text("NSHistSatellites"), text("NSHistDop"),      signalTitle,
                     text("NSHistQuality"),    text("NSHistAltitude"), text("NSHistSpeed")};
    chart_.noData = text("NSHistNoData");
    chart_.cursor.reset();
    if (!chart_.samples.empty()) {
        chart_.cursor = chart_.samples.size() - 1;
        if (!cursorFollows_ && hadCursor) {
            // The cursor stays on its second while it is shown.
            for (std::size_t i = 0; i < chart_.samples.size(); ++i)
                if (chart_.samples[i].second <= cursorSecond) chart_.cursor = i;
            if (chart_.samples.front().second > cursorSecond) chart_.cursor = 0;
        }
    }
    if (panel_) panel_->chartView()->setState(chart_);
    showCursor();
}

void GPSHistoryController::showCursor() {
    if (!panel_) return;
    const QString readout = chart_.cursor && *chart_.cursor < chart_.samples.size()
                                ? HistoryReadout(chart_.samples[*chart_.cursor], text_)
                                : text("NSHistNoData");
    panel_->readout()->setText(readout);
    panel_->chartView()->setAccessibleDescription(readout);
}

bool GPSHistoryController::exportCsv() {
    const QString path = saveDialog_(text("NSHistExportCsv"), QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty()) return false;
    QString error;
    if (HistoryWriteText(HistoryCsv(chart_.samples), path, &error)) return true;
    if (panel_) panel_->readout()->setText(error);
    return false;
}

bool GPSHistoryController::exportPng() {
    const QString path = saveDialog_(text("NSHistExportPng"), QStringLiteral("PNG (*.png)"));
    if (path.isEmpty()) return false;
    const QSize size = panel_ && panel_->chartView()->width() > 0 ? panel_->chartView()->size()
                       : panel_                                   ? panel_->chartView()->sizeHint()
                                                                  : QSize(640, 440);
    QString error;
    if (HistoryWriteImage(HistoryImage(chart_, size.width(), size.height()), path, &error))
        return true;
    if (panel_) panel_->readout()->setText(error);
    return false;
}
