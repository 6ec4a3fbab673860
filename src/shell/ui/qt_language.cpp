// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace veltrane::ui {
namespace {

// Qt 6.4 names the kinds of file in its file dialogs ("Folder", "Drive")
// under QAbstractFileIconProvider, while its translations still keep them
// under QFileDialog; this one looks them up there.
class QtTranslator final : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
    QString text = QTranslator::translate(context, source, disambiguation, n);
    if (text.isNull() && context != nullptr && std::strcmp(context, "QAbstractFileIconProvider") == 0)
      text = QTranslator::translate("QFileDialog", source, nullptr, n);
    return text;
  }
};

}  // namespace

bool InstallQtLanguage(const QString& language) {
  auto* translator = new QtTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  QLocale::setDefault(QLocale(language));
  return true;
}

}  // namespace veltrane::ui
