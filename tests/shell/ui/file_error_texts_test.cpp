// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs' tables of file errors side by side: each reason in Russian
// (Optimor) and Ukrainian (Tunivar), inside the message of the step that
// failed, and the system's words for a reason the tables lack.
#include <gtest/gtest.h>

#include "looptuner/window/tunivar_file_errors.h"
#include "minimizer/window/optimor_file_errors.h"
#include "support/file_faults.h"

namespace veltrane::testing {
namespace {

// Checks the Russian and the Ukrainian wording of the same file faults. MakeFileFaults prepares
// faults using the temporary folder, others are built from an errno value, and InBoth produces
// each message twice, once under each program's table. The installed table is shared state outside
// the fixture, so the order of installing and formatting matters, and the destructor clears it.
class FileErrorTexts : public store::testing::TempDirTest {
 protected:
  // Runs after a failed assertion too, so the Ukrainian table that InBoth leaves installed does
  // not reach later tests.
  ~FileErrorTexts() override { ui::ClearFileErrorTexts(); }
};

// What each program says, made with `say` after its table is installed.
template <class Say>
std::pair<QString, QString> InBoth(Say say) {
  // `say` must format its text anew at each call. The first result is stored before the second
  // table replaces the first; a message made once outside `say` would come out in one language for
  // both.
  ui::SetFileErrorTexts(minimizer::OptimorFileErrorTexts());
  const QString optimor = say();
  ui::SetFileErrorTexts(looptuner::TunivarFileErrorTexts());
  return {optimor, say()};
}

TEST_F(FileErrorTexts, EachReasonInEachProgramsLanguage) {
  using store::FileFault;
  using store::FileStep;
  // Made once, before any table is installed: a fault carries no language, so the same object
  // serves both programs.
  const FileFaults made = MakeFileFaults(dir_);
  // The step picks the opening words and the reason fills the rest. EPERM in the replace step
  // gives "Не удалось заменить файл «f»" followed by "нет доступа". In the read-limit case
  // 67108865 is one byte above 64 * 1024 * 1024 = 67108864, and the opening says that the file
  // could not be read and was therefore not written. EXDEV keeps the same English reason inside
  // both languages' sentences.
  const struct {
    FileFault fault;
    const char* optimor;
    const char* tunivar;
  } cases[] = {
      {made.missingFolder, "Не удалось создать файл «f»: папка не существует.",
       "Не вдалося створити файл «f»: теки не існує."},
      {made.fileForFolder, "Не удалось создать файл «f»: в пути к файлу вместо папки стоит файл.",
       "Не вдалося створити файл «f»: у шляху до файлу замість теки стоїть файл."},
      {made.nameTooLong, "Не удалось создать файл «f»: слишком длинное имя файла.",
       "Не вдалося створити файл «f»: задовге ім'я файлу."},
      {made.folderForFile, "Не удалось создать файл «f»: это не обычный файл, а папка или устройство.",
       "Не вдалося створити файл «f»: це не звичайний файл, а тека чи пристрій."},
      {made.linkLoop, "Не удалось создать файл «f»: слишком много символических ссылок.",
       "Не вдалося створити файл «f»: забагато символічних посилань."},
      {made.sizeLimit, "Не удалось записать файл «f»: файл больше предельного размера, разрешённого программе.",
       "Не вдалося записати файл «f»: файл більший за граничний розмір, дозволений програмі."},
      {made.noAccess, "Не удалось создать файл «f»: нет доступа.", "Не вдалося створити файл «f»: немає доступу."},
      {made.readLimit,
       "Не удалось прочитать файл «f», поэтому он не записан: размер файла 67108865 байт больше допустимых "
       "67108864 байт.",
       "Не вдалося прочитати файл «f», тому його не записано: розмір файлу 67108865 байт більший за допустимі "
       "67108864 байт."},
      {made.noSpace, "Не удалось записать файл «f»: на диске нет места.",
       "Не вдалося записати файл «f»: на диску немає місця."},
      {made.quota, "Не удалось записать файл «f»: на диске нет места: исчерпана квота пользователя.",
       "Не вдалося записати файл «f»: на диску немає місця: вичерпано квоту користувача."},
      {made.readOnly, "Не удалось создать файл «f»: файловая система доступна только для чтения.",
       "Не вдалося створити файл «f»: файлова система доступна лише для читання."},
      {made.inputOutput, "Не удалось записать файл «f»: ошибка ввода-вывода.",
       "Не вдалося записати файл «f»: помилка введення-виведення."},
      {FileFault::System(FileStep::kReplace, EPERM), "Не удалось заменить файл «f»: нет доступа.",
       "Не вдалося замінити файл «f»: немає доступу."},
      {FileFault::System(FileStep::kReplace, EBUSY), "Не удалось заменить файл «f»: файл занят.",
       "Не вдалося замінити файл «f»: файл зайнятий."},
      {FileFault::System(FileStep::kCreate, EISDIR), "Не удалось создать файл «f»: это папка, а не файл.",
       "Не вдалося створити файл «f»: це тека, а не файл."},
      {FileFault::System(FileStep::kCreate, EMFILE), "Не удалось создать файл «f»: открыто слишком много файлов.",
       "Не вдалося створити файл «f»: відкрито забагато файлів."},
      {FileFault::System(FileStep::kWrite, ENOMEM), "Не удалось записать файл «f»: недостаточно памяти.",
       "Не вдалося записати файл «f»: бракує пам'яті."},
      {FileFault::System(FileStep::kReplace, EXDEV), "Не удалось заменить файл «f»: Invalid cross-device link.",
       "Не вдалося замінити файл «f»: Invalid cross-device link."},
  };
  for (const auto& c : cases) {
    // Names the fault in English when a comparison fails, since the rows have no names of their
    // own.
    SCOPED_TRACE(c.fault.Text());
    // The error is built inside the lambda, so each table formats a fresh one. The name is always
    // "f", which keeps the temporary folder's random path out of the expected texts.
    EXPECT_EQ(InBoth([&] { return ui::FileWriteMessage(store::EFileWriteError("f", c.fault)); }),
              std::pair(QString::fromUtf8(c.optimor), QString::fromUtf8(c.tunivar)));
  }
  // Asks for the bare reason, so no step's opening and no full stop surround it. A missing file is
  // worded differently from the missing folder in the first row.
  EXPECT_EQ(InBoth([&] { return ui::FileFaultReason(made.missingFile); }),
            std::pair(QStringLiteral("файл не существует"), QStringLiteral("файлу не існує")));
  // A settings message names the setting and its file instead of the step, but takes its reason
  // from the same table: the words for a full disk match those of the file message above.
  EXPECT_EQ(
      InBoth([&] { return ui::SettingsWriteMessage(store::ERegistryError("Step", "s.conf", made.noSpace)); }),
      std::pair(QStringLiteral("Не удалось записать настройку «Step» в файл «s.conf»: на диске нет места."),
                QStringLiteral("Не вдалося записати налаштування «Step» у файл «s.conf»: на диску немає місця.")));
  // Without a fault the message still names the setting and the file, and the table's text for an
  // unknown reason takes the place of the reason.
  EXPECT_EQ(
      InBoth([&] { return ui::SettingsWriteMessage(store::ERegistryError("Step", "s.conf", std::nullopt)); }),
      std::pair(QStringLiteral("Не удалось записать настройку «Step» в файл «s.conf»: причина не установлена."),
                QStringLiteral("Не вдалося записати налаштування «Step» у файл «s.conf»: причину не встановлено.")));
}

}  // namespace
}  // namespace veltrane::testing
