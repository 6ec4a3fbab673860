// Optimor's table of file errors: each reason in Russian, inside the
// message of the step that failed; the system's words for a reason the
// table lacks.
#include "minimizer/window/file_error_texts.h"

#include <gtest/gtest.h>

#include "support/file_faults.h"

namespace veltrane::testing {
namespace {

class OptimorFileErrorTexts : public store::testing::TempDirTest {
 protected:
  // The base SetUp runs first, and the table is installed before any test body, because
  // FileWriteMessage, FileFaultReason and SettingsWriteMessage are given no table as an argument
  // and so need one already in place.
  void SetUp() override {
    TempDirTest::SetUp();
    ui::SetFileErrorTexts(minimizer::OptimorFileErrorTexts());
  }
};

TEST_F(OptimorFileErrorTexts, EachReasonInRussian) {
  using store::FileFault;
  using store::FileStep;
  const FileFaults made = MakeFileFaults(dir_);
  // The opening words follow the step (kCreate, kWrite, kReplace) and the ending follows the
  // cause, so one cause can appear after different openings: EPERM at kReplace ends in the same
  // words as noAccess at creation. EISDIR at kCreate has its own wording, distinct from
  // folderForFile. EXDEV is the reason the table lacks, so its row expects the system's message,
  // in English.
  const struct {
    FileFault fault;
    const char* says;
  } cases[] = {
      {made.missingFolder, "Не удалось создать файл «f»: папка не существует."},
      {made.fileForFolder, "Не удалось создать файл «f»: в пути к файлу вместо папки стоит файл."},
      {made.nameTooLong, "Не удалось создать файл «f»: слишком длинное имя файла."},
      {made.folderForFile, "Не удалось создать файл «f»: это не обычный файл, а папка или устройство."},
      {made.linkLoop, "Не удалось создать файл «f»: слишком много символических ссылок."},
      {made.sizeLimit, "Не удалось записать файл «f»: файл больше предельного размера, разрешённого программе."},
      {made.noAccess, "Не удалось создать файл «f»: нет доступа."},
      {made.readLimit,
       "Не удалось прочитать файл «f», поэтому он не записан: размер файла 67108865 байт больше допустимых "
       "67108864 байт."},
      {made.noSpace, "Не удалось записать файл «f»: на диске нет места."},
      {made.quota, "Не удалось записать файл «f»: на диске нет места: исчерпана квота пользователя."},
      {made.readOnly, "Не удалось создать файл «f»: файловая система доступна только для чтения."},
      {made.inputOutput, "Не удалось записать файл «f»: ошибка ввода-вывода."},
      {FileFault::System(FileStep::kReplace, EPERM), "Не удалось заменить файл «f»: нет доступа."},
      {FileFault::System(FileStep::kReplace, EBUSY), "Не удалось заменить файл «f»: файл занят."},
      {FileFault::System(FileStep::kCreate, EISDIR), "Не удалось создать файл «f»: это папка, а не файл."},
      {FileFault::System(FileStep::kCreate, EMFILE), "Не удалось создать файл «f»: открыто слишком много файлов."},
      {FileFault::System(FileStep::kWrite, ENOMEM), "Не удалось записать файл «f»: недостаточно памяти."},
      {FileFault::System(FileStep::kReplace, EXDEV), "Не удалось заменить файл «f»: Invalid cross-device link."},
  };
  for (const auto& c : cases) {
    // Shows the fault's own text when a row fails, since the file name is "f" in all of them.
    SCOPED_TRACE(c.fault.Text());
    EXPECT_EQ(ui::FileWriteMessage(store::EFileWriteError("f", c.fault)), QString::fromUtf8(c.says));
  }
  // This fault is checked as a bare reason, with no sentence about a step around it.
  EXPECT_EQ(ui::FileFaultReason(made.missingFile), QStringLiteral("файл не существует"));
  EXPECT_EQ(ui::SettingsWriteMessage(store::ERegistryError("Step", "s.conf", made.noSpace)),
            QStringLiteral("Не удалось записать настройку «Step» в файл «s.conf»: на диске нет места."));
  // Without a fault there is no cause to translate, yet the sentence must still end in a reason,
  // so fixed words take its place.
  EXPECT_EQ(ui::SettingsWriteMessage(store::ERegistryError("Step", "s.conf", std::nullopt)),
            QStringLiteral("Не удалось записать настройку «Step» в файл «s.conf»: причина не установлена."));
}

}  // namespace
}  // namespace veltrane::testing
