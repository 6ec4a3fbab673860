// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/window/tunivar_file_errors.h"

#include <cerrno>

namespace veltrane::looptuner {

// Builds the Ukrainian messages for a file that could not be created, read, written or replaced. A
// message is a template whose last placeholder stands for the reason, and the reasons table pairs
// errno values with the wording put there. Further texts name causes found without an errno, such
// as a size above the read limit. Nothing is kept between calls.
ui::FileErrorTexts TunivarFileErrorTexts() {
  const QString noAccess = QStringLiteral("немає доступу");
  // EMFILE is the process's own limit on open files and ENFILE the system's; both read the same to
  // the user.
  const QString tooManyFiles = QStringLiteral("відкрито забагато файлів");
  // For EBUSY and for ETXTBSY, which a write to a running program's file raises.
  const QString busy = QStringLiteral("файл зайнятий");
  // The file is %1 in cannotCreate but %2 in cannotWriteSettings, where %1 is the setting and %3
  // the reason.
  return {
      .cannotCreate = QStringLiteral("Не вдалося створити файл «%1»: %2."),
      .cannotWrite = QStringLiteral("Не вдалося записати файл «%1»: %2."),
      .cannotReplace = QStringLiteral("Не вдалося замінити файл «%1»: %2."),
      .cannotReadBeforeWrite = QStringLiteral("Не вдалося прочитати файл «%1», тому його не записано: %2."),
      .cannotWriteSettings = QStringLiteral("Не вдалося записати налаштування «%1» у файл «%2»: %3."),
      .reasons = {{ENOSPC, QStringLiteral("на диску немає місця")},
                  {EDQUOT, QStringLiteral("на диску немає місця: вичерпано квоту користувача")},
                  {EFBIG, QStringLiteral("файл більший за граничний розмір, дозволений програмі")},
                  {EACCES, noAccess},
                  {EPERM, noAccess},
                  {ENOENT, QStringLiteral("теки не існує")},
                  {ENOTDIR, QStringLiteral("у шляху до файлу замість теки стоїть файл")},
                  {ENAMETOOLONG, QStringLiteral("задовге ім'я файлу")},
                  {EROFS, QStringLiteral("файлова система доступна лише для читання")},
                  {EISDIR, QStringLiteral("це тека, а не файл")},
                  {ELOOP, QStringLiteral("забагато символічних посилань")},
                  {EIO, QStringLiteral("помилка введення-виведення")},
                  {EMFILE, tooManyFiles},
                  {ENFILE, tooManyFiles},
                  {ENOMEM, QStringLiteral("бракує пам'яті")},
                  {EBUSY, busy},
                  {ETXTBSY, busy}},
      .missingFile = QStringLiteral("файлу не існує"),
      .notRegularFile = QStringLiteral("це не звичайний файл, а тека чи пристрій"),
      .aboveReadLimit = QStringLiteral("розмір файлу %1 байт більший за допустимі %2 байт"),
      .unknownReason = QStringLiteral("причину не встановлено"),
  };
}

}  // namespace veltrane::looptuner
