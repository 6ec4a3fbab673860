// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in the program's language, whatever the user's locale: the
// file dialogs (their words, dates and file types) and their overwrite
// question, the buttons of the message boxes, the context menus of the edit
// boxes. The programs' own number texts never consult the locale.
#pragma once

#include <QString>

namespace veltrane::ui {

// Installs Qt's translation of `language` ("ru", "uk": qtbase_<language>.qm
// from Qt's translations folder) into the application for the rest of its
// life, and makes `language` the default locale of its widgets. False, and
// nothing changed, when Qt has no translation of it.
bool InstallQtLanguage(const QString& language);

}  // namespace veltrane::ui
