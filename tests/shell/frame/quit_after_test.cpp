// SPDX-License-Identifier: GPL-3.0-or-later
// --quit-after ends the real programs whatever their data file made them
// show: the box about a file that cannot be used is closed, the settings are
// written as a close writes them, and the process ends with status 0.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <string>

namespace {

// Starts the built programs as separate processes with --quit-after 300 and looks at how they end.
// Each case writes its data file, if it has one, into a fresh temporary home, which the
// environment names to the program. The program runs offscreen, and the test then checks its exit
// and the settings file it left in that home.
struct Program {
  const char* path;
  const char* settingsFile;
};
const Program kOptimor{OPTIMOR_PROGRAM, "Optimor.conf"};
const Program kTunivar{TUNIVAR_PROGRAM, "Morvant.conf"};

QByteArray Sample(const char* name) {
  QFile file(QStringLiteral(SAMPLES_DIR "/") + QString::fromLatin1(name));
  // EXPECT, since ASSERT cannot be used in a function that returns a value; on failure the bytes
  // are empty and the test goes on.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

QByteArray RandomBytes(int count) {
  QByteArray bytes(count, '\0');
  // The fixed seed gives the same bytes in each run, so a failure can be repeated.
  QRandomGenerator generator(20270101);
  for (char& byte : bytes) byte = static_cast<char>(generator.bounded(256));
  return bytes;
}

TEST(QuitAfter, EndsTheProgramWhateverBoxTheDataFileOpened) {
  struct Case {
    const char* what;
    Program program;
    const char* fileName;  // none: no argument
    QByteArray content;    // written unless `missing`
    bool missing = false;
  };
  QByteArray invalidFormula = Sample("sample.opn");
  const qsizetype func = invalidFormula.indexOf("Func=");
  // The cut runs up to the line feed, which stays, so the new text brings its own carriage return
  // to end the line in CR LF.
  invalidFormula.replace(func, invalidFormula.indexOf('\n', func) - func, "Func=IHB\r");
  const Case cases[] = {
      {"no file", kOptimor, nullptr, {}},
      {"a formula that is not valid", kOptimor, "task.opn", invalidFormula},
      {"random bytes", kOptimor, "task.opn", RandomBytes(3000)},
      {"a file that is not there", kOptimor, "gone.opn", {}, true},
      {"no file", kTunivar, nullptr, {}},
      {"an empty file", kTunivar, "task.tvn", {}},
      {"Optimor's file", kTunivar, "task.tvn", Sample("sample.opn")},
      {"random bytes", kTunivar, "task.tvn", RandomBytes(3000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program.path) + ": " + c.what);
    // A new home for each case: a settings file found at the end was written by this process.
    QTemporaryDir home;
    QStringList arguments{QStringLiteral("--quit-after"), QStringLiteral("300")};
    if (c.fileName != nullptr) {
      const QString path = home.filePath(QString::fromLatin1(c.fileName));
      if (!c.missing) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
      }
      // A missing file's path is still passed on, for the program to find nothing there.
      arguments << path;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromLatin1(c.program.path), arguments);
    ASSERT_TRUE(process.waitForStarted());
    // Far beyond the 300 ms asked: a process still there has hung.
    const bool ended = process.waitForFinished(30000);
    // The second wait lets the killed process be gone before QProcess is destroyed.
    if (!ended) process.kill(), process.waitForFinished();
    EXPECT_TRUE(ended) << "still running";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("config/Veltrane/")) + c.program.settingsFile))
        << "the settings a close writes";
  }
}

}  // namespace
