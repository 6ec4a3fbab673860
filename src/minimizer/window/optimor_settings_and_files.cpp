// SPDX-License-Identifier: GPL-3.0-or-later
// The window's start, show and close handlers with the settings they read
// and write, the data-file commands and the run options.
#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include "minimizer/optimor_data_file.h"
#include "minimizer/optimor_stored_settings.h"
#include "minimizer/window/optimor_data_page.h"
#include "minimizer/window/optimor_file_errors.h"
#include "minimizer/window/optimor_window.h"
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
#include "shell/ui/guarded.h"

namespace veltrane::minimizer {

void TfrmOptimor::FormCreate(const frame::ProgramKit& kit) {
  ui::SetFileErrorTexts(OptimorFileErrorTexts());
  registry_ = settingsLocation_.Open(this, kit.brokenSettings, settings_keys::kProgramKeys);
  folders_ = new ui::FileFolders(this, registry_);
  // Numbers are read and written with "." whatever the locale: the number
  // text functions never consult it.
  PageControl->setCurrentWidget(tsData);
  const Options options = ReadOptions(*registry_);
  miAutoScale->setChecked(options.autoScale);
  miBigPoints->setChecked(options.bigPoints);
  miShowPointsDef->setChecked(options.showPoints);
  miShowNumbersDef->setChecked(options.showNumbers);
  plot_->ApplyPointDefaults(options.showPoints, options.showNumbers);
  plot_->LevelLinesItem()->setChecked(options.levelLines);
  comparison_->CompareRunsItem()->setChecked(options.compareRuns);
  // The steepest descent's derivative along the search line is a formula of s.
  ceFunction2.SetVariables({"s"});
  ceFunction.SetRejectHandler([this](const std::string&) {
    ui::Dialogs().Message(this, QStringLiteral("Optimor - Ошибка!"), QStringLiteral("Ошибка в формуле!"),
                          ui::MessageIcon::Error, ui::MessageButtons::Ok);
  });
  tsData->seXCountChange();
  Random::SeedFromClock();
  runMenus_->ApplyStoredOptions(options);
  // FormShow, FormCloseQuery (the inputs written at every request), FormClose.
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
  InputPage stored;
  if (registry_) ReadStoredInputs(*registry_, stored);
  tsData->ShowStored(stored);
}

void TfrmOptimor::WriteBool(const char* name, bool value) {
  if (registry_) registry_->WriteBool(name, value);
}

void TfrmOptimor::WriteInteger(const char* name, int value) {
  if (registry_) registry_->WriteInteger(name, value);
}

void TfrmOptimor::OnMaxStepClick(int tag, const QString& caption) {
  settings_.maxIterations = tag;
  progress_->SetLimitCaption(caption);
}

namespace {

constexpr char kDataFilter[] = "Файл иходных данных Optimor (*.opn)|*.opn|Все файлы (*.*)|*.*";

// What the load command says of a file it does not load.
std::string LoadFailureText(const QString& path, const DataFileLoad& load) {
  const std::string file = "«" + path.toStdString() + "»";
  if (load.status == store::SectionRead::Status::kNoSection)
    return "Файл " + file + " не содержит раздела «" + std::string(kDataSection) +
           "»: это не файл исходных данных Optimor. Данные не изменены.";
  return "Не удалось прочитать файл " + file + " (" + ui::FileFaultReason(load.reason).toStdString() +
         "). Данные не изменены.";
}

}  // namespace

// A failed write raises EFileWriteError, which the standard error report
// shows; the file that was there stays as it was.
void TfrmOptimor::miSaveClick() {
  ui::FileDialogRequest request;
  request.title = QStringLiteral("Сохранить исходные данные в файл...");
  request.filter = QString::fromUtf8(kDataFilter);
  // A name typed without an extension gets the one the load dialog lists.
  request.defaultSuffix = QStringLiteral("opn");
  request.initialName = QString::fromStdString(store::DefaultDataFileName());
  request.confirmOverwrite = true;
  const std::optional<QString> chosen = ui::ChooseSaveFile(this, ui::FileKind::Data, request);
  if (!chosen) return;
  SaveDataFile(store::TdIniFile(ui::FilePath(*chosen)), tsData->Contents());
}

// The values replace the inputs in the order of the file's rules; what a
// damaged file lacks keeps its default or the current choice.
void TfrmOptimor::miLoadClick() {
  ui::FileDialogRequest request;
  request.title = QStringLiteral("Загрузить исходные данные из файла...");
  request.filter = QString::fromUtf8(kDataFilter);
  request.defaultSuffix = QStringLiteral("opn");
  request.confirmOverwrite = false;
  const std::optional<QString> chosen = ui::ChooseOpenFile(this, ui::FileKind::Data, request);
  if (chosen) OpenDataFile(*chosen);
}

bool TfrmOptimor::OpenDataFile(const QString& path) {
  // The data files' folder is the one the user went to, whatever the file
  // holds; the command line's file sets it too.
  folders_->Remember(ui::FileKind::Data, path);
  // A file that cannot be read, or is no data file of Optimor's, changes
  // nothing: loaded, it would replace every input with the defaults.
  const DataFileLoad load = LoadDataFile(store::TdIniFile(ui::FilePath(path)), tsData->Contents());
  if (load.status != store::SectionRead::Status::kRead) {
    ShowInputError(LoadFailureText(path, load));
    return false;
  }
  tsData->ShowLoaded(load.page);
  return true;
}

}  // namespace veltrane::minimizer
