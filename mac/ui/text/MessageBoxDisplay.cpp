#include "MessageBoxDisplay.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void MessageBoxDisplay::showPanel(const QString& title, const QString& message,
                                  const QString& button) {
    QMessageBox box(QMessageBox::NoIcon, title, message);
    box.setWindowModality(Qt::ApplicationModal);
    box.addButton(button, QMessageBox::AcceptRole);
    run(box);
}

bool MessageBoxDisplay::askPanel(const QString& title, const QString& message,
                                 const QString& defaultButton, const QString& alternateButton) {
    QMessageBox box(QMessageBox::NoIcon, title, message);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* yes = box.addButton(defaultButton, QMessageBox::AcceptRole);
    box.addButton(alternateButton, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    run(box);
    return box.clickedButton() == yes;
}

bool MessageBoxDisplay::confirmPanel(const QString& title, const QString& message,
                                     const QString& informativeText, const QString& acceptButton,
                                     const QString& refuseButton) {
    QMessageBox box(QMessageBox::Question, title, message);
    box.setWindowModality(Qt::ApplicationModal);
    if (!informativeText.isEmpty()) box.setInformativeText(informativeText);
    QPushButton* accept = box.addButton(acceptButton, QMessageBox::AcceptRole);
    QPushButton* refuse = box.addButton(refuseButton, QMessageBox::RejectRole);
    box.setDefaultButton(refuse);
    box.setEscapeButton(refuse);
    run(box);
    return box.clickedButton() == accept;
}

void MessageBoxDisplay::showSheet(QWidget* window, const QString& message,
                                  const QString& informativeText, const QString& button) {
    std::erase_if(sheets_, [](const QPointer<QMessageBox>& sheet) {
        return sheet.isNull() || !sheet->isVisible();
    });
    for (const QPointer<QMessageBox>& sheet : sheets_) {
        if (sheet->parentWidget() == window && sheet->text() == message &&
            sheet->informativeText() == informativeText) {
            sheet->raise();
            return;
        }
    }
    // Owned by the window (or by nobody, without one) and deleted when dismissed.
    auto* box = new QMessageBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::NonModal);
    box->setText(message);
    if (!informativeText.isEmpty()) box->setInformativeText(informativeText);
    box->addButton(button, QMessageBox::AcceptRole);
    box->open();
    sheets_.emplace_back(box);
}

void MessageBoxDisplay::beep() {
    QApplication::beep();
}

void MessageBoxDisplay::run(QMessageBox& box) {
    panels_.emplace_back(&box);
    box.exec();
    panels_.pop_back();
}

void MessageBoxDisplay::closePanels() {
    // done() ends a panel's exec() whatever buttons it has; a panel without an
    // escape button would refuse a close.
    for (const QPointer<QMessageBox>& panel : panels_)
        if (panel) panel->done(QMessageBox::Rejected);
    for (const QPointer<QMessageBox>& sheet : sheets_)
        if (sheet) sheet->done(QMessageBox::Rejected);
    sheets_.clear();
}
