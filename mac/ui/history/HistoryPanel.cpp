#include "HistoryPanel.h"

#include "HistoryView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HistoryPanel::HistoryPanel(QWidget* parent)
    : QWidget(parent), spanCaption_(new QLabel(this)), span_(new QComboBox(this)),
      view_(new HistoryView(this)), readout_(new QLabel(this)), csv_(new QPushButton(this)),
      png_(new QPushButton(this)) {
    setObjectName(QStringLiteral("historyPanel"));
    view_->setObjectName(QStringLiteral("historyChartView"));
    span_->setObjectName(QStringLiteral("historySpanBox"));
    readout_->setObjectName(QStringLiteral("historyReadout"));
    csv_->setObjectName(QStringLiteral("historyCsvButton"));
    png_->setObjectName(QStringLiteral("historyPngButton"));
    constexpr int kMargin = 6;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    auto* top = new QHBoxLayout;
    top->addWidget(spanCaption_);
    top->addWidget(span_);
    top->addStretch(1);
    top->addWidget(csv_);
    top->addWidget(png_);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
    readout_->setWordWrap(true);
    readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(readout_);
    spanCaption_->setBuddy(span_);
    for (int i = 0; i < 3; ++i)
        span_->addItem(QString());
    setTabOrder(span_, view_);
    setTabOrder(view_, csv_);
    setTabOrder(csv_, png_);
}

void HistoryPanel::setTextLookup(const TextLookup& text) {
    spanCaption_->setText(text(QStringLiteral("NSHistSpan")));
    const char* spans[] = {"NSHistTenMinutes", "NSHistHour", "NSHistDay"};
    for (int i = 0; i < 3; ++i)
        span_->setItemText(i, text(QLatin1String(spans[i])));
    span_->setAccessibleName(text(QStringLiteral("NSHistSpan")));
    csv_->setText(text(QStringLiteral("NSHistExportCsv")));
    png_->setText(text(QStringLiteral("NSHistExportPng")));
    const std::pair<QWidget*, const char*> helps[] = {{span_, "NSAXHistSpanHelp"},
                                                      {csv_, "NSAXHistCsvHelp"},
                                                      {png_, "NSAXHistPngHelp"},
                                                      {view_, "NSAXHistChartsHelp"}};
    for (const auto& [widget, key] : helps) {
        const QString help = text(QLatin1String(key));
        widget->setToolTip(help);
        if (widget != view_) widget->setAccessibleDescription(help);
    }
    view_->setAccessibleName(text(QStringLiteral("NSAXHistCharts")));
    readout_->setAccessibleName(text(QStringLiteral("NSHistCursor")));
}
