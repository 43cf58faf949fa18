#include "SessionReportDialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QString number(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

QString orNone(const std::optional<double>& value, int decimals, const QString& unit) {
    return value ? number(*value, decimals) + unit : SessionReportDialog::tr("none");
}

QString spread(const std::optional<SessionSpread>& value, int decimals) {
    if (!value) return SessionReportDialog::tr("none");
    return SessionReportDialog::tr("min %1, median %2, max %3")
        .arg(number(value->min, decimals), number(value->median, decimals),
             number(value->max, decimals));
}

} // namespace

SessionReportDialog::SessionReportDialog(QWidget* parent)
    : QDialog(parent), text_(new QPlainTextEdit(this)) {
    setWindowTitle(tr("Session Report"));
    text_->setReadOnly(true);
    // Read-only, yet the keyboard moves a caret through it for a screen reader.
    text_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    text_->setAccessibleName(tr("Session report"));
    text_->setAccessibleDescription(
        tr("The figures of the session since fixwatch started, then the same as JSON"));
    text_->setMinimumSize(520, 360);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
}

QString SessionReportDialog::readable(const SessionFigures& f) {
    QStringList lines;
    lines << tr("Receiver time covered: %1 s").arg(number(f.seconds, 1));
    lines << tr("Time to first 3D fix: %1").arg(orNone(f.ttffSeconds, 1, QStringLiteral(" s")));
    lines << tr("Availability (seconds with a fix): %1")
                 .arg(f.availability ? number(*f.availability * 100.0, 1) + QStringLiteral(" %")
                                     : tr("none"));
    for (std::size_t q = 0; q < SessionFigures::kQualities; ++q)
        if (f.fixShare[q] && *f.fixShare[q] > 0.0)
            lines << tr("Epochs of quality %1: %2 %")
                         .arg(QString::fromLatin1(SessionFigures::kQualityKeys[q]),
                              number(*f.fixShare[q] * 100.0, 1));
    for (std::size_t s = 0; s < SessionFigures::kSystems; ++s)
        if (f.meanSnr[s])
            lines << tr("Mean signal %1: %2 dB-Hz")
                         .arg(QString::fromLatin1(SessionFigures::kSystemKeys[s]),
                              number(*f.meanSnr[s], 1));
    lines << tr("CEP50: %1").arg(orNone(f.cep50, 2, QStringLiteral(" m")));
    lines << tr("CEP95: %1").arg(orNone(f.cep95, 2, QStringLiteral(" m")));
    lines << tr("HDOP: %1").arg(spread(f.hdop, 1));
    lines << tr("Satellites used: %1").arg(spread(f.satellitesUsed, 0));
    lines << tr("Gaps of more than 5 s: %1").arg(f.gaps.size());
    for (const SessionGap& gap : f.gaps)
        lines << tr("  %1 s long, %2 s after the start")
                     .arg(number(gap.seconds, 1), number(gap.start, 1));
    return lines.join(QLatin1Char('\n'));
}

void SessionReportDialog::present(const SessionFigures& figures) {
    text_->setPlainText(readable(figures) + QStringLiteral("\n\nJSON:\n") +
                        QString::fromStdString(SessionReport::json(figures)).trimmed());
    show();
    raise();
    activateWindow();
    text_->setFocus();
}
