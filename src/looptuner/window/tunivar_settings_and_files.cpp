// SPDX-License-Identifier: GPL-3.0-or-later
// The window's start, show and close handlers with the settings they read
// and write, the data-file commands and the run options.
#include <QAction>
#include <QTabWidget>

#include "looptuner/tunivar_data_file.h"
#include "looptuner/tunivar_stored_settings.h"
#include "looptuner/window/tunivar_data_page.h"
#include "looptuner/window/tunivar_file_errors.h"
#include "looptuner/window/tunivar_window.h"
#include "shell/core/rng.h"
#include "shell/frame/program_kit.h"
#include "shell/frame/progress_panel.h"
#include "shell/frame/run_comparison.h"
#include "shell/frame/run_menus.h"
#include "shell/frame/window_frame.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/store/file_names.h"
#include "shell/store/registry.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/file_errors.h"
#include "shell/ui/file_folders.h"

namespace veltrane::looptuner {
namespace {

constexpr char kDataFilter[] = "Файли вхідних даних Tunivar (*.tvn)|*.tvn|Всі файли (*.*)|*.*";
constexpr char kDataSuffix[] = "tvn";

ui::FileDialogRequest DataFileRequest(const QString& title) {
  ui::FileDialogRequest request;
  request.title = title;
  request.filter = QString::fromUtf8(kDataFilter);
  request.defaultSuffix = QString::fromLatin1(kDataSuffix);
  return request;
}

// Why a load changed nothing, in the program's language.
QString RefusedLoad(const QString& file, const store::SectionRead::Status status, const store::FileFault& reason) {
  if (status == store::SectionRead::Status::kNoSection)
    return QStringLiteral("У файлі «%1» немає вхідних даних Tunivar (розділу «Вхідні дані»). Вхідні дані не змінено.")
        .arg(file);
  return QStringLiteral("Файл «%1» не вдалося прочитати (%2). Вхідні дані не змінено.")
      .arg(file, ui::FileFaultReason(reason));
}

}  // namespace

void TfrmOptimor::FormCreate(const frame::ProgramKit& kit) {
  // The settings store, for the window's life, the dialogs' folders kept
  // in it, and what the window says of files it cannot read or write.
  ui::SetFileErrorTexts(TunivarFileErrorTexts());
  registry_ = settingsLocation_.Open(this, kit.brokenSettings, settings_keys::kProgramKeys);
  folders_ = new ui::FileFolders(this, registry_);
  // Numbers are read and written with "." whatever the locale: the number
  // text functions never consult it. The input page shows first.
  frame_->PageControl()->setCurrentWidget(tsData);
  // The options.
  const store::ShellOptions options = store::ReadShellOptions(*registry_);
  miAutoScale->setChecked(options.autoScale);
  plot_->LevelLinesItem()->setChecked(options.levelLines);
  comparison_->CompareRunsItem()->setChecked(registry_->ReadBoolDef(settings_keys::kCompareRuns, false));
  // The random numbers are seeded from the clock.
  Random::SeedFromClock();
  // Automatic saving, and the priority (only the idle one survives a
  // restart).
  runMenus_->ApplyStoredOptions(options);
  // FormShow, FormCloseQuery (the eleven inputs written at every request),
  // FormClose.
  frame_->HandleWindowEvents({.formShow = [this] { FormShow(); },
                              .running = [this] { return state_.running; },
                              .stopRun = [this] { state_.abortRequested = true; },
                              .writeSettings =
                                  [this] {
                                    if (registry_) WriteStoredInputs(*registry_, tsData->Contents());
                                  },
                              .formClose = [this] { registry_.reset(); }});
}

void TfrmOptimor::FormShow() {
  // At the first show: the inputs as stored, each control's own text being
  // the default. The task record is left to the exit checks and the next run.
  InputPage stored = tsData->Contents();
  if (registry_) ReadStoredInputs(*registry_, stored);
  tsData->ShowStored(stored);
}

void TfrmOptimor::OnMaxStepClick(int tag, const QString& caption) {
  settings_.maxIterations = tag;
  progress_->SetLimitCaption(caption);
}

// A failed write raises EFileWriteError, which the standard error report
// shows; the file that was there stays as it was.
void TfrmOptimor::miSaveClick() {
  // 1. The proposed name, 2. the numbers (a field that is not one is
  // reported before the dialog), 3. the dialog, 4. the section replaced.
  const QString proposed = QString::fromStdString(store::DefaultDataFileName());
  const TuningTask& task = ReadTaskFromPage();
  ui::FileDialogRequest request = DataFileRequest(QStringLiteral("Сохранить исходные данные в файл..."));
  request.initialName = proposed;
  request.confirmOverwrite = true;
  const std::optional<QString> chosen = ui::ChooseSaveFile(this, ui::FileKind::Data, request);
  if (!chosen) return;
  SaveDataFile(store::TdIniFile(ui::FilePath(*chosen)), task, tsData->Contents());
}

void TfrmOptimor::miLoadClick() {
  ui::FileDialogRequest request = DataFileRequest(QStringLiteral("Загрузить исходные данные из файла..."));
  request.confirmOverwrite = false;
  const std::optional<QString> chosen = ui::ChooseOpenFile(this, ui::FileKind::Data, request);
  if (chosen) OpenDataFile(*chosen);
}

bool TfrmOptimor::OpenDataFile(const QString& path) {
  // The data files' folder is the one the user went to, whatever the file
  // holds; the command line's file sets it too.
  folders_->Remember(ui::FileKind::Data, path);
  // A file that cannot be read, or that is no Tunivar data file, changes
  // nothing; what a Tunivar file lacks keeps the field's text.
  const DataFileLoad load = LoadDataFile(store::TdIniFile(ui::FilePath(path)), tsData->Contents());
  if (load.status != store::SectionRead::Status::kRead) {
    ui::Dialogs().Message(this, QStringLiteral("Tunivar"), RefusedLoad(path, load.status, load.reason),
                          ui::MessageIcon::Warning, ui::MessageButtons::Ok);
    return false;
  }
  tsData->ShowLoaded(load.page);
  return true;
}

}  // namespace veltrane::looptuner
