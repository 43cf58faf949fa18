#include "MessageBoxDisplay.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void MessageBoxDisplay::showPanel(const QString& title, const QString& message,
                                  const QString& button) {
    QMessageBox box(QMessageBox::NoIcon, title, message);
    box.setWindowModality(Qt::ApplicationModal);
    box.addButton(button, QMessageBox::AcceptRole);
    box.exec();
}

bool MessageBoxDisplay::askPanel(const QString& title, const QString& message,
                                 const QString& defaultButton, const QString& alternateButton) {
    QMessageBox box(QMessageBox::NoIcon, title, message);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* yes = box.addButton(defaultButton, QMessageBox::AcceptRole);
    box.addButton(alternateButton, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

void MessageBoxDisplay::showSheet(QWidget* window, const QString& message,
                                  const QString& informativeText, const QString& button) {
    // Owned by the window (or by nobody, without one) and deleted when dismissed.
    auto* box = new QMessageBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::NonModal);
    box->setText(message);
    if (!informativeText.isEmpty()) box->setInformativeText(informativeText);
    box->addButton(button, QMessageBox::AcceptRole);
    box->open();
}

void MessageBoxDisplay::beep() {
    QApplication::beep();
}
