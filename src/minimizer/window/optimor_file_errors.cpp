// SPDX-License-Identifier: GPL-3.0-or-later
#include "minimizer/window/optimor_file_errors.h"

#include <cerrno>

namespace veltrane::minimizer {

// Supplies the Russian wording for file failures: sentence templates, a table from errno values to
// reasons, and reasons for cases that have no errno entry here. In the templates %1 is the file
// and %2 the reason, except for settings, where %1 is the setting, %2 the file and %3 the reason.
// Reasons start in lower case and have no full stop because they complete a template after its
// colon: ENOSPC ends a sentence with "на диске нет места" and the template adds the stop.
ui::FileErrorTexts OptimorFileErrorTexts() {
  const QString noAccess = QStringLiteral("нет доступа");
  // Shared by EMFILE, the limit of the process, and ENFILE, the limit of the whole system.
  const QString tooManyFiles = QStringLiteral("открыто слишком много файлов");
  const QString busy = QStringLiteral("файл занят");
  // Designated initializers must follow the order in which the struct declares its members, so a
  // new text goes in at its member's place.
  return {
      .cannotCreate = QStringLiteral("Не удалось создать файл «%1»: %2."),
      .cannotWrite = QStringLiteral("Не удалось записать файл «%1»: %2."),
      .cannotReplace = QStringLiteral("Не удалось заменить файл «%1»: %2."),
      .cannotReadBeforeWrite = QStringLiteral("Не удалось прочитать файл «%1», поэтому он не записан: %2."),
      .cannotWriteSettings = QStringLiteral("Не удалось записать настройку «%1» в файл «%2»: %3."),
      .reasons = {{ENOSPC, QStringLiteral("на диске нет места")},
                  {EDQUOT, QStringLiteral("на диске нет места: исчерпана квота пользователя")},
                  {EFBIG, QStringLiteral("файл больше предельного размера, разрешённого программе")},
                  {EACCES, noAccess},
                  {EPERM, noAccess},
                  {ENOENT, QStringLiteral("папка не существует")},
                  {ENOTDIR, QStringLiteral("в пути к файлу вместо папки стоит файл")},
                  {ENAMETOOLONG, QStringLiteral("слишком длинное имя файла")},
                  {EROFS, QStringLiteral("файловая система доступна только для чтения")},
                  {EISDIR, QStringLiteral("это папка, а не файл")},
                  {ELOOP, QStringLiteral("слишком много символических ссылок")},
                  {EIO, QStringLiteral("ошибка ввода-вывода")},
                  {EMFILE, tooManyFiles},
                  {ENFILE, tooManyFiles},
                  {ENOMEM, QStringLiteral("недостаточно памяти")},
                  {EBUSY, busy},
                  {ETXTBSY, busy}},
      .missingFile = QStringLiteral("файл не существует"),
      .notRegularFile = QStringLiteral("это не обычный файл, а папка или устройство"),
      .aboveReadLimit = QStringLiteral("размер файла %1 байт больше допустимых %2 байт"),
      .unknownReason = QStringLiteral("причина не установлена"),
  };
}

}  // namespace veltrane::minimizer
