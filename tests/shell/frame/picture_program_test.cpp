// SPDX-License-Identifier: GPL-3.0-or-later
// Both window programs run for a picture (--picture) as real processes, on
// no display: the picture they write is the one the window's own save
// command writes after the same run (the same pixels as PNG, the same
// document as SVG); a failed run still gives its picture; every failure has
// its status and its message, and leaves the file named OUT as it was; the
// user's settings are read and never written.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "looptuner/window/tunivar_window.h"
#include "minimizer/window/optimor_window.h"
#include "shell/frame/settings_location.h"
#include "shell/plot/plot_levels.h"
#include "shell/plot/trajectory_plot.h"
#include "support/level_lines_wait.h"
#include "support/picture_commands.h"
#include "support/picture_pixels.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace veltrane::testing {
namespace {

// The window's page `pageName` in a window that takes its settings from a
// copy of `settingsFile`: the file `dataFile` loaded and run as a user runs
// it, the page shown (at `pageSize`, the window made smaller when it must),
// its level lines waited for, and its picture saved through the File menu
// as `out`.
using SavedPicture = QByteArray (*)(const QString& settingsFile, const QString& dataFile, const char* pageName,
                                    std::optional<QSize> pageSize, const QString& out);
// The same at the replay's iteration `iteration`.
using ReplayedPicture = QByteArray (*)(const QString& settingsFile, const QString& dataFile, const char* pageName,
                                       int iteration, const QString& out);

struct Program {
  const char* path;
  const char* settingsFile;  // in $XDG_CONFIG_HOME/Veltrane
  const char* sample;        // a data file of the program
  SavedPicture windowPicture;
  ReplayedPicture replayedPicture;
};

// Tunivar's method comes from its settings: the simplex, which draws no
// random numbers, so that two runs of one task give one path. The grid of
// its level lines is as fine as the time the criterion takes allows, which
// differs from run to run: pictures compared pixel by pixel have none.
const QByteArray kTunivarSimplex = "[General]\nMethod=1\n";
const QByteArray kTunivarSimplexWithoutLines = "[General]\nMethod=1\nLevelLines=0\n";

QByteArray Sample(const char* name) { return FileBytes(QStringLiteral(SAMPLES_DIR "/") + QString::fromLatin1(name)); }

// A data file of the program: the sample's section line, then `lines`.
QByteArray DataFile(const Program& program, const QByteArray& lines) {
  const QByteArray sample = Sample(program.sample);
  return sample.left(sample.indexOf('\n') + 1) + lines;
}

// Optimor's formula as its data file keeps it: each byte as two letters,
// the low half first.
QByteArray FuncLine(const QByteArray& formula) {
  QByteArray letters;
  for (const char c : formula) {
    const auto byte = static_cast<unsigned char>(c);
    letters += static_cast<char>('A' + (byte & 15));
    letters += static_cast<char>('A' + (byte >> 4));
  }
  return "Func=" + letters + "\r\n";
}

struct Outcome {
  bool ended = false;
  int status = -1;
  QStringList errorLines;  // standard error
};

// A user's home of their own: the settings folder, the data files, the
// pictures.
class Home {
 public:
  Home() {
    // Qt's own notice of a session without one would stand among the messages.
    QDir().mkpath(Path(kRuntime));
    QFile::setPermissions(Path(kRuntime), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString SettingsPath(const Program& program) const {
    return Path(QStringLiteral("config/Veltrane/") + QString::fromLatin1(program.settingsFile));
  }
  QString Write(const QString& name, const QByteArray& bytes) const {
    const QString path = Path(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
  }
  void WriteSettings(const Program& program, const QByteArray& bytes) const {
    Write(QStringLiteral("config/Veltrane/") + QString::fromLatin1(program.settingsFile), bytes);
  }

  // The program run with `arguments` from the home, with no display and no
  // platform named: it must choose one itself.
  Outcome Run(const Program& program, const QStringList& arguments) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
      environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), dir_.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path(kRuntime));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir_.path());
    process.start(QString::fromLatin1(program.path), arguments);
    Outcome outcome;
    if (!process.waitForStarted()) return outcome;
    // Far beyond what a picture takes: a process still there has hung.
    outcome.ended = process.waitForFinished(60000);
    if (!outcome.ended) process.kill(), process.waitForFinished();
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.errorLines = QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    return outcome;
  }

  // Everything below the home, with each file's bytes and time, but what
  // the libraries keep of a session (the runtime folder, font caches).
  QStringList Listing() const {
    QStringList listing;
    const QDir root(dir_.path());
    for (const QFileInfo& entry : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
      if (entry.fileName() != kRuntime && entry.fileName() != QStringLiteral(".cache"))
        listing << Describe(entry, root);
    }
    return listing;
  }

 private:
  static constexpr QLatin1StringView kRuntime{"runtime"};

  static QStringList Describe(const QFileInfo& entry, const QDir& root) {
    const QString name = root.relativeFilePath(entry.filePath());
    if (!entry.isDir())
      return {name + " " + QString::number(qHash(FileBytes(entry.filePath()))) + " " +
              entry.lastModified().toString(Qt::ISODateWithMs)};
    QStringList listing{name + "/"};
    for (const QFileInfo& inner :
         QDir(entry.filePath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
      listing << Describe(inner, root);
    return listing;
  }

  QTemporaryDir dir_;
};

void ExpectWritten(const Outcome& outcome) {
  EXPECT_TRUE(outcome.ended) << "still running";
  EXPECT_EQ(outcome.status, 0) << outcome.errorLines.join('\n').toStdString();
}

template <class Window>
QByteArray WindowPictureAt(const QString& settingsFile, const QString& dataFile, const char* pageName,
                           std::optional<QSize> pageSize, std::optional<int> iteration, const QString& out) {
  QTemporaryDir settings;
  QFile::copy(settingsFile, settings.filePath(QStringLiteral("settings.conf")));
  ScriptedDialogs dialogs;
  Window window(frame::SettingsLocation::File(settings.filePath(QStringLiteral("settings.conf")).toStdString()));
  window.show();
  auto* pages = window.template findChild<QTabWidget*>(QStringLiteral("PageControl"));
  if (pageSize) {
    window.setMinimumSize(0, 0);
    window.resize(window.size() + *pageSize - pages->currentWidget()->size());
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages->currentWidget()->size() == *pageSize; }, 5000));
  }
  window.OpenDataFile(dataFile);
  window.btnCalcClick();
  pages->setCurrentWidget(window.template findChild<QWidget*>(QString::fromLatin1(pageName)));
  auto* trajectory = window.template findChild<plot::TrajectoryPlot*>();
  EXPECT_TRUE(WaitForLevelLines(*trajectory));
  if (iteration) trajectory->ShowIteration(*iteration);
  QCoreApplication::processEvents();
  dialogs.files = {out};
  SaveGraphItem(window)->trigger();
  return FileBytes(out);
}

template <class Window>
QByteArray WindowPicture(const QString& settingsFile, const QString& dataFile, const char* pageName,
                         std::optional<QSize> pageSize, const QString& out) {
  return WindowPictureAt<Window>(settingsFile, dataFile, pageName, pageSize, std::nullopt, out);
}

template <class Window>
QByteArray ReplayPicture(const QString& settingsFile, const QString& dataFile, const char* pageName, int iteration,
                         const QString& out) {
  return WindowPictureAt<Window>(settingsFile, dataFile, pageName, std::nullopt, iteration, out);
}

const Program kOptimor{OPTIMOR_PROGRAM, "Optimor.conf", "sample.opn", &WindowPicture<minimizer::TfrmOptimor>,
                       &ReplayPicture<minimizer::TfrmOptimor>};
const Program kTunivar{TUNIVAR_PROGRAM, "Morvant.conf", "sample.tvn", &WindowPicture<looptuner::TfrmOptimor>,
                       &ReplayPicture<looptuner::TfrmOptimor>};

QImage Pixels(const QByteArray& png) { return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32); }

void ExpectSamePixels(const QByteArray& written, const QByteArray& saved) {
  ASSERT_FALSE(Pixels(saved).isNull());
  EXPECT_EQ(Pixels(written).size(), Pixels(saved).size());
  EXPECT_TRUE(Pixels(written) == Pixels(saved)) << "the pixels differ";
}

TEST(PictureProgram, OptimorsPngAndSvgAreThePicturesItsWindowSaves) {
  const Home home;
  home.WriteSettings(kOptimor, "");
  const QString task = home.Write(QStringLiteral("task.opn"), Sample(kOptimor.sample));
  ExpectWritten(home.Run(kOptimor, {task, QStringLiteral("--picture"), home.Path(QStringLiteral("graph.png"))}));
  ExpectWritten(home.Run(kOptimor, {QStringLiteral("--picture"), home.Path(QStringLiteral("graph.SVG")), task}));

  const QString settings = home.SettingsPath(kOptimor);
  const QByteArray png =
      kOptimor.windowPicture(settings, task, "tsGraph", std::nullopt, home.Path(QStringLiteral("window.png")));
  ExpectSamePixels(FileBytes(home.Path(QStringLiteral("graph.png"))), png);
  const QByteArray svg =
      kOptimor.windowPicture(settings, task, "tsGraph", std::nullopt, home.Path(QStringLiteral("window.svg")));
  EXPECT_TRUE(svg.startsWith("<?xml"));
  EXPECT_EQ(FileBytes(home.Path(QStringLiteral("graph.SVG"))), svg);
}

TEST(PictureProgram, SizeIsThePlotPagesAlsoBelowTheSmallestWindow) {
  const Home home;
  home.WriteSettings(kOptimor, "");
  home.WriteSettings(kTunivar, kTunivarSimplex);
  const QString optimorTask = home.Write(QStringLiteral("task.opn"), Sample(kOptimor.sample));
  const QString tunivarTask = home.Write(QStringLiteral("task.tvn"), Sample(kTunivar.sample));
  for (const QSize size : {QSize(800, 600), QSize(200, 150)}) {
    const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    SCOPED_TRACE(name.toStdString());
    const QString optimorOut = home.Path(name + ".png"), tunivarOut = home.Path(name + "-transient.png");
    ExpectWritten(
        home.Run(kOptimor, {optimorTask, QStringLiteral("--size"), name, QStringLiteral("--picture"), optimorOut}));
    ExpectWritten(home.Run(kTunivar, {QStringLiteral("--picture"), tunivarOut, QStringLiteral("--size"), name,
                                      QStringLiteral("--page"), QStringLiteral("transient"), tunivarTask}));
    const QByteArray graph = kOptimor.windowPicture(home.SettingsPath(kOptimor), optimorTask, "tsGraph", size,
                                                    home.Path(name + "-window.png"));
    // The plot's panel: the page less the bound edits' margins, in whole
    // multiples of 8.
    EXPECT_EQ(Pixels(graph).size(), QSize((size.width() - 42) / 8 * 8, (size.height() - 21) / 8 * 8));
    ExpectSamePixels(FileBytes(optimorOut), graph);
    // The transient picture fills its page.
    const QByteArray transient = kTunivar.windowPicture(home.SettingsPath(kTunivar), tunivarTask, "tsProcess", size,
                                                        home.Path(name + "-window-transient.png"));
    EXPECT_EQ(Pixels(transient).size(), size);
    ExpectSamePixels(FileBytes(tunivarOut), transient);
  }
}

TEST(PictureProgram, TunivarsTrajectoryIsTheDefaultPageAndTheTransientOneIsOffered) {
  const Home home;
  home.WriteSettings(kTunivar, kTunivarSimplex);
  const QString task = home.Write(QStringLiteral("task.tvn"), Sample(kTunivar.sample));
  ExpectWritten(home.Run(kTunivar, {task, QStringLiteral("--picture"), home.Path(QStringLiteral("lines.png"))}));
  EXPECT_GT(CountPixels(Pixels(FileBytes(home.Path(QStringLiteral("lines.png")))), plot::kLevelLine), 100)
      << "the level lines waited for";

  home.WriteSettings(kTunivar, kTunivarSimplexWithoutLines);
  ExpectWritten(home.Run(kTunivar, {task, QStringLiteral("--picture"), home.Path(QStringLiteral("trajectory.png"))}));
  ExpectWritten(home.Run(kTunivar, {task, QStringLiteral("--page"), QStringLiteral("transient"),
                                    QStringLiteral("--picture"), home.Path(QStringLiteral("transient.png"))}));
  ExpectWritten(home.Run(kTunivar, {task, QStringLiteral("--page"), QStringLiteral("transient"),
                                    QStringLiteral("--picture"), home.Path(QStringLiteral("transient.svg"))}));

  const QString settings = home.SettingsPath(kTunivar);
  ExpectSamePixels(FileBytes(home.Path(QStringLiteral("trajectory.png"))),
                   kTunivar.windowPicture(settings, task, "tsGraph", std::nullopt,
                                          home.Path(QStringLiteral("window-trajectory.png"))));
  ExpectSamePixels(FileBytes(home.Path(QStringLiteral("transient.png"))),
                   kTunivar.windowPicture(settings, task, "tsProcess", std::nullopt,
                                          home.Path(QStringLiteral("window-transient.png"))));
  EXPECT_EQ(FileBytes(home.Path(QStringLiteral("transient.svg"))),
            kTunivar.windowPicture(settings, task, "tsProcess", std::nullopt,
                                   home.Path(QStringLiteral("window-transient.svg"))));
}

// --iteration K: the picture the window saves with the replay at K, on
// either page; an iteration the run has not reached is refused.
TEST(PictureProgram, IterationIsTheReplayThatTheWindowSaves) {
  const Home home;
  home.WriteSettings(kOptimor, "");
  // Tunivar's level lines follow a time budget, so two runs may differ in them.
  home.WriteSettings(kTunivar, kTunivarSimplexWithoutLines);
  struct Case {
    const Program& program;
    const char* sample;
    const char* page;      // --page, null: the default
    const char* pageName;  // the window's
  };
  for (const Case c : {Case{kOptimor, "task.opn", nullptr, "tsGraph"}, Case{kTunivar, "task.tvn", nullptr, "tsGraph"},
                       Case{kTunivar, "task.tvn", "transient", "tsProcess"}}) {
    SCOPED_TRACE(c.pageName);
    const QString task = home.Write(QString::fromLatin1(c.sample), Sample(c.program.sample));
    const QString out = home.Path(QStringLiteral("k2.png"));
    QStringList args = {task, QStringLiteral("--iteration"), QStringLiteral("2"), QStringLiteral("--picture"), out};
    if (c.page != nullptr) args << QStringLiteral("--page") << QString::fromLatin1(c.page);
    ExpectWritten(home.Run(c.program, args));
    const QByteArray shown = c.program.replayedPicture(home.SettingsPath(c.program), task, c.pageName, 2,
                                                       home.Path(QStringLiteral("window-k2.png")));
    ExpectSamePixels(FileBytes(out), shown);
    EXPECT_FALSE(Pixels(shown) == Pixels(c.program.windowPicture(home.SettingsPath(c.program), task, c.pageName,
                                                                 std::nullopt, home.Path(QStringLiteral("w.png")))))
        << "the replay is not the whole run";
  }
  const QString task = home.Write(QStringLiteral("task.opn"), Sample(kOptimor.sample));
  const Outcome beyond = home.Run(kOptimor, {task, QStringLiteral("--iteration"), QStringLiteral("100000"),
                                             QStringLiteral("--picture"), home.Path(QStringLiteral("no.png"))});
  EXPECT_EQ(beyond.status, 1);
  EXPECT_FALSE(QFile::exists(home.Path(QStringLiteral("no.png"))));
}

// --compare: every method one after another, the picture with all their
// paths and the legend, in either program.
TEST(PictureProgram, CompareDrawsEveryMethodsPathWithTheLegend) {
  const Home home;
  home.WriteSettings(kOptimor, "");
  home.WriteSettings(kTunivar, kTunivarSimplexWithoutLines);
  struct Case {
    const Program& program;
    std::vector<const char*> texts;
  };
  const Case cases[] = {
      {kOptimor,
       {"итераций", "Простейший градиентный метод", "Метод наискорейшего спуска", "Метод слепого поиска",
        "Симплексный метод оптимизации"}},
      {kTunivar, {"ітерацій", "Метод сліпого пошуку", "Симплексний метод оптимізації"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.sample);
    const QString task = home.Write(QString::fromLatin1(c.program.sample), Sample(c.program.sample));
    const QString out = home.Path(QStringLiteral("compared.svg"));
    ExpectWritten(home.Run(c.program, {QStringLiteral("--picture"), out, QStringLiteral("--size"),
                                       QStringLiteral("900x600"), QStringLiteral("--compare"), task}));
    const QString svg = QString::fromUtf8(FileBytes(out));
    for (const char* text : c.texts) EXPECT_TRUE(svg.contains(QString::fromUtf8(text))) << text;
  }
}

// The picture is of the run whatever its verdict: a search stopped by the
// iteration limit, one that failed in its arithmetic (whose transient
// response fails too, said on standard error as the window's box says it).
TEST(PictureProgram, ARunThatMissesItsCriterionOrFailsStillGivesItsPicture) {
  const Home home;
  home.WriteSettings(kOptimor, "");
  home.WriteSettings(kTunivar, kTunivarSimplexWithoutLines);
  struct Case {
    const char* what;
    Program program;
    const char* window;
    QByteArray task;
    QStringList errorLines;
  };
  const Case cases[] = {
      {"a plane, to the iteration limit",
       kOptimor,
       "tsGraph",
       DataFile(kOptimor, FuncLine("x1+x2") + "Method=1\r\nStep=0.1\r\n"),
       {}},
      {"Tp 0",
       kTunivar,
       "tsGraph",
       DataFile(kTunivar, "Tp=0\r\n"),
       {QStringLiteral("tunivar: Floating point division by zero")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString task = home.Write(QStringLiteral("task.") + QFileInfo(c.program.sample).suffix(), c.task);
    const Outcome outcome =
        home.Run(c.program, {QStringLiteral("--picture"), home.Path(QStringLiteral("run.png")), task});
    ExpectWritten(outcome);
    EXPECT_EQ(outcome.errorLines, c.errorLines);
    const QString settings = home.SettingsPath(c.program);
    const QString saved = home.Path(QStringLiteral("window.png"));
    const QByteArray window = c.program.windowPicture(settings, task, c.window, std::nullopt, saved);
    ExpectSamePixels(FileBytes(home.Path(QStringLiteral("run.png"))), window);
  }
}

TEST(PictureProgram, EachFailureHasItsStatusAndMessageAndLeavesTheFileAsItWas) {
  const Home home;
  home.WriteSettings(kOptimor, "");
  home.WriteSettings(kTunivar, kTunivarSimplex);
  const QString opn = home.Write(QStringLiteral("task.opn"), Sample(kOptimor.sample));
  const QString tvn = home.Write(QStringLiteral("task.tvn"), Sample(kTunivar.sample));
  const QString threeVariables =
      home.Write(QStringLiteral("three.opn"), DataFile(kOptimor, FuncLine("x1^2+x2^2+x3^2") + "XCount=3\r\n"));
  const QString faulting =
      home.Write(QStringLiteral("ln.opn"), DataFile(kOptimor, FuncLine("ln(x1)+x2^2") + "Method=1\r\n"));
  const QString badFormula = home.Write(QStringLiteral("bad.opn"), DataFile(kOptimor, FuncLine("x1+*x2")));
  const QString tp0 = home.Write(QStringLiteral("tp0.tvn"), DataFile(kTunivar, "Tp=0\r\n"));
  const QString missing = home.Path(QStringLiteral("gone.opn"));
  const QString out = home.Path(QStringLiteral("old.png"));
  const QString folder = home.Path(QStringLiteral("folder.png"));
  QDir().mkpath(folder);
  const QString noFolder = home.Path(QStringLiteral("no/such/folder.png"));
  const QString picture = QStringLiteral("--picture");
  struct Case {
    const char* what;
    Program program;
    QStringList arguments;
    int status;
    QStringList errorLines;  // the first ones, of a status 1; of a status 2 the first alone, the usage after it
  };
  const Case cases[] = {
      {"a file that is not there",
       kOptimor,
       {picture, out, missing},
       1,
       {QStringLiteral("optimor: Не удалось прочитать файл «%1» (файл не существует). Данные не изменены.")
            .arg(missing)}},
      {"Optimor's file",
       kTunivar,
       {picture, out, opn},
       1,
       {QStringLiteral("tunivar: У файлі «%1» немає вхідних даних Tunivar (розділу «Вхідні дані»). Вхідні дані не "
                       "змінено.")
            .arg(opn)}},
      {"three variables",
       kOptimor,
       {picture, out, threeVariables},
       1,
       {QStringLiteral("optimor: '%1': its task has no graph page (the graph shows a function of two variables only)")
            .arg(threeVariables)}},
      {"a formula that is not valid",
       kOptimor,
       {picture, out, badFormula},
       1,
       {QStringLiteral("optimor: Ошибка в формуле!"),
        QStringLiteral("optimor: the graph page has no picture after the run")}},
      {"a search that fails: its path is not drawn",
       kOptimor,
       {picture, out, faulting},
       1,
       {QStringLiteral("optimor: the graph page has no picture after the run")}},
      {"a transient response that fails",
       kTunivar,
       {picture, out, QStringLiteral("--page"), QStringLiteral("transient"), tp0},
       1,
       {QStringLiteral("tunivar: Floating point division by zero"),
        QStringLiteral("tunivar: the transient page has no picture after the run")}},
      {"a folder in OUT's place",
       kOptimor,
       {picture, folder, opn},
       1,
       {QStringLiteral("optimor: Не удалось создать файл «%1»: это не обычный файл, а папка или устройство.")
            .arg(folder)}},
      {"OUT's folder missing",
       kTunivar,
       {picture, noFolder, tvn},
       1,
       {QStringLiteral("tunivar: Не вдалося створити файл «%1»: теки не існує.").arg(noFolder)}},
      {"no data file", kOptimor, {picture, out}, 2, {QStringLiteral("optimor: --picture: no data file to run")}},
      {"neither PNG nor SVG",
       kOptimor,
       {picture, home.Path(QStringLiteral("graph.jpg")), opn},
       2,
       {QStringLiteral("optimor: --picture: '%1' does not end in .png or .svg")
            .arg(home.Path(QStringLiteral("graph.jpg")))}},
      {"a size that is no size",
       kTunivar,
       {picture, out, QStringLiteral("--size"), QStringLiteral("640*480"), tvn},
       2,
       {QStringLiteral("tunivar: --size: '640*480' is not WxH with W from 200 to 4096 and H from 150 to 4096 pixels")}},
      {"a page of no plot",
       kTunivar,
       {picture, out, QStringLiteral("--page"), QStringLiteral("result"), tvn},
       2,
       {QStringLiteral("tunivar: --page: 'result' is not one of trajectory, transient")}},
      {"Optimor has one page",
       kOptimor,
       {picture, out, QStringLiteral("--page"), QStringLiteral("graph"), opn},
       2,
       {QStringLiteral("optimor: --page: unknown option")}},
      {"--quit-after, with no window",
       kOptimor,
       {picture, out, QStringLiteral("--quit-after"), QStringLiteral("100"), opn},
       2,
       {QStringLiteral("optimor: --quit-after: not with --picture, which shows no window")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray before = "not a picture";
    home.Write(QStringLiteral("old.png"), before);
    const QStringList listing = home.Listing();
    const Outcome outcome = home.Run(c.program, c.arguments);
    EXPECT_TRUE(outcome.ended) << "still running";
    EXPECT_EQ(outcome.status, c.status);
    if (c.status == 2) {
      ASSERT_FALSE(outcome.errorLines.isEmpty());
      EXPECT_EQ(outcome.errorLines.front(), c.errorLines.front());
      EXPECT_EQ(outcome.errorLines.value(1), QStringLiteral("usage:"));
    } else {
      EXPECT_EQ(outcome.errorLines, c.errorLines);
    }
    EXPECT_EQ(home.Listing(), listing) << "no file written, none left behind";
  }
}

// Whatever the settings say is read as at a start (here: no level lines,
// numbered points, automatic saving of the result, the folders of the
// dialogs); nothing is written to them, nor anywhere but to OUT, also when
// the settings file cannot be read and a window's first write would move
// it aside.
TEST(PictureProgram, TheSettingsAreReadAndNothingButThePictureIsWritten) {
  const Home home;
  const QString task = home.Write(QStringLiteral("task.opn"), Sample(kOptimor.sample));
  home.WriteSettings(kOptimor, "");
  ExpectWritten(home.Run(kOptimor, {QStringLiteral("--picture"), home.Path(QStringLiteral("default.png")), task}));
  const QByteArray defaults = FileBytes(home.Path(QStringLiteral("default.png")));

  const QByteArray optimorSettings =
      "[General]\nAutoSave=1\nLevelLines=0\nShowNumbers=1\nBigPoints=1\nStep=0.3\nDataFolder=/nowhere\n";
  struct Case {
    const char* what;
    Program program;
    QByteArray settings;
    const char* page;  // the window's, for the window's own picture; null: not compared
  };
  const Case cases[] = {
      {"Optimor's options", kOptimor, optimorSettings, "tsGraph"},
      {"Tunivar's options", kTunivar, "[General]\nMethod=1\nAutoSave=1\nLevelLines=0\nAutoScale=0\n", "tsGraph"},
      {"a settings file that cannot be read", kOptimor, "[General]\nStep=0.5\nAutoSave=1\n[Acc\nuracy=3\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString data =
        home.Write(QStringLiteral("task.") + QFileInfo(c.program.sample).suffix(), Sample(c.program.sample));
    home.WriteSettings(c.program, c.settings);
    // An hour back, so that a write in the same second would show.
    QFile settings(home.SettingsPath(c.program));
    ASSERT_TRUE(settings.open(QIODevice::ReadWrite));
    settings.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    settings.close();
    QFile::remove(home.Path(QStringLiteral("picture.png")));
    const QStringList listing = home.Listing();

    const Outcome outcome =
        home.Run(c.program, {QStringLiteral("--picture"), home.Path(QStringLiteral("picture.png")), data});
    ExpectWritten(outcome);
    EXPECT_TRUE(outcome.errorLines.isEmpty()) << "the result's save offer, like any box, waits for nobody";
    QStringList expected = listing;
    expected << home.Listing().filter(QStringLiteral("picture.png"));
    expected.sort();
    QStringList after = home.Listing();
    after.sort();
    EXPECT_EQ(after, expected) << "the settings as they were, byte for byte and time; only the picture added";
    EXPECT_EQ(FileBytes(home.SettingsPath(c.program)), c.settings);
    if (c.page == nullptr) continue;
    const QString saved = home.Path(QStringLiteral("window.png"));
    const QByteArray window = c.program.windowPicture(home.SettingsPath(c.program), data, c.page, std::nullopt, saved);
    QFile::remove(saved);
    ExpectSamePixels(FileBytes(home.Path(QStringLiteral("picture.png"))), window);
    if (c.program.path == kOptimor.path) {
      EXPECT_FALSE(Pixels(FileBytes(home.Path(QStringLiteral("picture.png")))) == Pixels(defaults))
          << "the options were read";
    }
  }
}

}  // namespace
}  // namespace veltrane::testing
