// Tunivar's table of file errors: each reason in Ukrainian, inside the
// message of the step that failed; the system's words for a reason the
// table lacks.
#include "looptuner/window/file_error_texts.h"

#include <gtest/gtest.h>

#include "support/file_faults.h"

namespace veltrane::testing {
namespace {

// Provokes real file errors in a temporary folder and builds a few more from errno values, then
// compares the finished Ukrainian messages with the expected ones. The fixture prepares the folder
// first and then installs Tunivar's table through ui::SetFileErrorTexts, so the message functions
// called later in the test answer in its words. A message joins two parts: the step that failed
// picks the opening, and the fault picks the reason after the colon.
class TunivarFileErrorTexts : public store::testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    ui::SetFileErrorTexts(looptuner::TunivarFileErrorTexts());
  }
};

TEST_F(TunivarFileErrorTexts, EachReasonInUkrainian) {
  using store::FileFault;
  using store::FileStep;
  // The folder comes from the base SetUp, which is why the fixture's own SetUp has to call it.
  const FileFaults made = MakeFileFaults(dir_);
  // The same reason can follow different steps: EPERM while replacing and a refused creation both
  // end in "немає доступу". In the readLimit row the size is one byte over 64 MiB (64 * 1024 *
  // 1024 = 67108864), and the message adds that the file was therefore not written. The EXDEV row
  // holds the system's English wording, since the table has no entry for it.
  const struct {
    FileFault fault;
    const char* says;
  } cases[] = {
      {made.missingFolder, "Не вдалося створити файл «f»: теки не існує."},
      {made.fileForFolder, "Не вдалося створити файл «f»: у шляху до файлу замість теки стоїть файл."},
      {made.nameTooLong, "Не вдалося створити файл «f»: задовге ім'я файлу."},
      {made.folderForFile, "Не вдалося створити файл «f»: це не звичайний файл, а тека чи пристрій."},
      {made.linkLoop, "Не вдалося створити файл «f»: забагато символічних посилань."},
      {made.sizeLimit, "Не вдалося записати файл «f»: файл більший за граничний розмір, дозволений програмі."},
      {made.noAccess, "Не вдалося створити файл «f»: немає доступу."},
      {made.readLimit,
       "Не вдалося прочитати файл «f», тому його не записано: розмір файлу 67108865 байт більший за допустимі "
       "67108864 байт."},
      {made.noSpace, "Не вдалося записати файл «f»: на диску немає місця."},
      {made.quota, "Не вдалося записати файл «f»: на диску немає місця: вичерпано квоту користувача."},
      {made.readOnly, "Не вдалося створити файл «f»: файлова система доступна лише для читання."},
      {made.inputOutput, "Не вдалося записати файл «f»: помилка введення-виведення."},
      {FileFault::System(FileStep::kReplace, EPERM), "Не вдалося замінити файл «f»: немає доступу."},
      {FileFault::System(FileStep::kReplace, EBUSY), "Не вдалося замінити файл «f»: файл зайнятий."},
      {FileFault::System(FileStep::kCreate, EISDIR), "Не вдалося створити файл «f»: це тека, а не файл."},
      {FileFault::System(FileStep::kCreate, EMFILE), "Не вдалося створити файл «f»: відкрито забагато файлів."},
      {FileFault::System(FileStep::kWrite, ENOMEM), "Не вдалося записати файл «f»: бракує пам'яті."},
      {FileFault::System(FileStep::kReplace, EXDEV), "Не вдалося замінити файл «f»: Invalid cross-device link."},
  };
  for (const auto& c : cases) {
    // The fault's own text names the row in a failure report.
    SCOPED_TRACE(c.fault.Text());
    EXPECT_EQ(ui::FileWriteMessage(store::EFileWriteError("f", c.fault)), QString::fromUtf8(c.says));
  }
  // The reason alone, without a step or a file name around it.
  EXPECT_EQ(ui::FileFaultReason(made.missingFile), QStringLiteral("файлу не існує"));
  EXPECT_EQ(ui::SettingsWriteMessage(store::ERegistryError("Step", "s.conf", made.noSpace)),
            QStringLiteral("Не вдалося записати налаштування «Step» у файл «s.conf»: на диску немає місця."));
  // With no fault given, the message still names the setting and the file, and says that the cause
  // is not established.
  EXPECT_EQ(ui::SettingsWriteMessage(store::ERegistryError("Step", "s.conf", std::nullopt)),
            QStringLiteral("Не вдалося записати налаштування «Step» у файл «s.conf»: причину не встановлено."));
}

}  // namespace
}  // namespace veltrane::testing
