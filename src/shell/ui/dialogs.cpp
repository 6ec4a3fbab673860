// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStringList>

namespace veltrane::ui {
namespace {

// A standard button's text as Qt's own dialogs name it, in the translation
// the program installed (qt_language.h). Set on the button itself: a
// desktop's platform theme would otherwise name it in the user's language.
QString StandardButtonText(const char* source) { return QCoreApplication::translate("QPlatformTheme", source); }

// "Рисунок SVG (*.svg)" -> "svg"; "" for "*" or "*.*".
QString FilterSuffix(const QString& filter) {
  // The last parenthesis counts, so one inside the description is passed over: "Data (all) (*.txt
  // *.dat)" gives "txt", from the first pattern alone. Without a parenthesis open is -1, and the
  // next line returns before star is used.
  const qsizetype open = filter.lastIndexOf('('), star = filter.indexOf(QStringLiteral("*."), open);
  if (open < 0 || star < 0) return {};
  QString suffix;
  // Stops at the first character that is neither letter nor digit: "*.*" yields an empty suffix,
  // "*.tar.gz" yields "tar".
  for (qsizetype i = star + 2; i < filter.size() && filter[i].isLetterOrNumber(); ++i) suffix += filter[i];
  return suffix;
}

void SetButtonText(QMessageBox& box, QMessageBox::StandardButton button, const char* source) {
  // button() is null for a button the box does not have, so setStandardButtons must run before
  // this or the text is silently left alone.
  if (QAbstractButton* shown = box.button(button)) shown->setText(StandardButtonText(source));
}

// Qt's own file dialog rather than the desktop's, which would speak the
// user's language instead of the program's.
void PrepareFileDialog(QFileDialog& dialog) {
  // Chosen ahead of the label and of all that the callers set, because Qt wants this option fixed
  // before other properties of a dialog change.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setLabelText(QFileDialog::Reject, StandardButtonText("Cancel"));
}

// Holds no state between calls: each box or dialog lives on the stack of its call, which blocks in
// exec() until the user answers. One shared instance therefore serves all windows.
class QtDialogs final : public UserDialogs {
 public:
  MessageAnswer Message(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon,
                        MessageButtons buttons) override {
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
      case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
      case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
      case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
      case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    if (buttons == MessageButtons::YesNo) {
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      SetButtonText(box, QMessageBox::Yes, "&Yes");
      SetButtonText(box, QMessageBox::No, "&No");
      // Any result other than Yes counts as No, so dismissing the box never confirms the question.
      return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    SetButtonText(box, QMessageBox::Ok, "OK");
    box.exec();
    return MessageAnswer::Ok;
  }

  std::optional<QString> SaveFileName(QWidget* owner, const FileDialogRequest& request) override {
    QFileDialog dialog(owner, request.title, request.folder, QtFilter(request.filter));
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.suffixFollowsFilter) {
      // Capturing by reference is sound because the dialog and the request both outlive exec()
      // below, and the connection ends with the dialog. With "txt" as the request's default,
      // choosing "SVG (*.svg)" makes it "svg", and choosing "All (*)" afterwards brings "txt"
      // back.
      QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request](const QString& filter) {
        const QString suffix = FilterSuffix(filter);
        dialog.setDefaultSuffix(suffix.isEmpty() ? request.defaultSuffix : suffix);
      });
    }
    // The option is a negative, hence the inversion: confirmOverwrite true leaves Qt's question
    // on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.initialName.isEmpty()) dialog.selectFile(request.initialName);
    // An accepted dialog without a file is treated like a cancel, which also keeps front() off an
    // empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
  }

  // Only the title, folder, filter and default suffix of the request matter here; the proposed
  // name and the two save flags are not read.
  std::optional<QString> OpenFileName(QWidget* owner, const FileDialogRequest& request) override {
    QFileDialog dialog(owner, request.title, request.folder, QtFilter(request.filter));
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
  }

  // Pitch and length are ignored: the platform's own beep has neither setting.
  void Beep(int, int) override { QApplication::beep(); }
};

QtDialogs& QtImplementation() {
  static QtDialogs dialogs;
  return dialogs;
}

// Null stands for Qt's implementation. Whoever installs another must keep it alive until
// SetDialogs is called again.
UserDialogs* current = nullptr;
// Only ever grows, so two readings that differ tell a caller that a report was shown in between.
std::uint64_t errorReports = 0;

}  // namespace

UserDialogs& Dialogs() { return current != nullptr ? *current : QtImplementation(); }

void SetDialogs(UserDialogs* dialogs) { current = dialogs; }

QString QtFilter(const QString& pipeFilter) {
  const QStringList parts = pipeFilter.split('|');
  QStringList entries;
  // Takes whole pairs only: in "A|*.a|B" the lone "B" is dropped, and an empty filter gives an
  // empty result. "Text|*.txt;*.dat|All (*)|*" becomes "Text (*.txt *.dat);;All (*)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    const QString patterns = QString(parts[i + 1]).replace(';', ' ');
    // QFileDialog reads the patterns from the parentheses of the description.
    if (!description.contains('(')) description += " (" + patterns + ")";
    entries << description;
  }
  return entries.join(";;");
}

void ShowErrorReport(QWidget* owner, const QString& message) {
  // Counted before the modal call, so code that runs while the box is still open already sees this
  // report.
  ++errorReports;
  Dialogs().Message(owner, QApplication::applicationName(), message, MessageIcon::Error, MessageButtons::Ok);
}

std::uint64_t ErrorReportsShown() { return errorReports; }

std::filesystem::path FilePath(const QString& name) { return QFile::encodeName(name).toStdString(); }

// Qt stacks override cursors, so nested objects work as long as each set is matched by one
// restore.
WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace veltrane::ui
