/*
 * Shows Qt message boxes and pumps the Qt event queue for code that runs without an event loop of
 * its own. Every box goes through Run, which keeps the box on top, makes one safe button both the
 * default and the Escape button, and maps any result other than Yes, No or Ok to that safe button.
 * The messages show a single Ok button; the questions use No or Cancel as the safe answer. The
 * event pump keeps a timer between calls and skips the calls that come too soon.
 */
#include "app/qt_message_boxes.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "kernel/text_convert.h"

namespace kovra {
namespace {

QMessageBox::StandardButton Run(QMessageBox::Icon icon, const QString& caption,
                                const std::string& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton safe) {
  // The tests expect the text's \r line breaks to arrive in the box as \n.
  QMessageBox box(icon, caption, MessageToQString(text), buttons);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.setDefaultButton(safe);
  // Escape gives the safe button, so closing the box never confirms.
  box.setEscapeButton(safe);
  int result = box.exec();
  // Cancel and any other result come back as the safe button, and AskYesNoCancel's Cancel depends
  // on this.
  return result == QMessageBox::Yes || result == QMessageBox::No || result == QMessageBox::Ok
             ? static_cast<QMessageBox::StandardButton>(result)
             : safe;
}

}  // namespace

void QtMessageBoxes::ShowMessage(NotifyKind kind, const std::string& text) {
  switch (kind) {
    case NotifyKind::kError:
      Run(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, QMessageBox::Ok);
      break;
    case NotifyKind::kWarning:
      Run(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, QMessageBox::Ok);
      break;
    case NotifyKind::kInformation:
      Run(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok,
          QMessageBox::Ok);
      break;
  }
}

void QtMessageBoxes::ShowStop(const std::string& caption, const std::string& text) {
  Run(QMessageBox::Critical, ToQString(caption), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessageBoxes::ShowInformation(const std::string& caption, const std::string& text) {
  Run(QMessageBox::Information, ToQString(caption), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessageBoxes::AskYesNo(const std::string& caption, const std::string& text) {
  return Run(QMessageBox::Question, ToQString(caption), text, QMessageBox::Yes | QMessageBox::No,
             QMessageBox::No) == QMessageBox::Yes;
}

Answer QtMessageBoxes::AskYesNoCancel(const std::string& caption, const std::string& text) {
  switch (Run(QMessageBox::Warning, ToQString(caption), text,
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return Answer::kYes;
    case QMessageBox::No:
      return Answer::kNo;
    // Cancel, and anything else Run returns, counts as a cancel.
    default:
      return Answer::kCancel;
  }
}

void QtEventPump::ProcessEvents() {
  constexpr qint64 kIntervalMs = 15;
  // A call within 15 ms of the last pass returns at once; for example, a call at 10 ms is skipped.
  // The first call always processes, because the timer starts out invalid.
  if (since_last_.isValid() && since_last_.elapsed() < kIntervalMs) return;
  QCoreApplication::processEvents();
  since_last_.start();
}

}  // namespace kovra
