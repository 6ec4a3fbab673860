// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's implementation of the dialog interface, driven as a user would from
// inside its modal loops: the program's language in Qt's own texts, the
// buttons of the message boxes, the file dialogs' default suffix and their
// overwrite question.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "shell/ui/dialogs.h"
#include "shell/ui/qt_language.h"
#include "support/scripted_dialogs.h"

namespace veltrane::ui {
namespace {

// Acts on the modal window of kind `Dialog`, made active as a user's
// would be, once the call about to be made has opened it. A window that
// never comes, or that the act leaves open, is closed, and the test fails.
template <typename Dialog>
void WhenShown(std::function<void(Dialog*)> act, int triesLeft = 300) {
  // A timer fires only while an event loop runs, so the act has to be arranged before the blocking
  // dialog call, whose modal loop then delivers it. The function is moved into the lambda, but
  // whatever it captures by reference must live until that dialog call returns. With 300 tries
  // left and 10 ms between looks, the wait lasts about three seconds.
  QTimer::singleShot(10, [act = std::move(act), triesLeft] {
    // The cast yields null for a modal window of another kind, so a wait for a message box passes
    // over the file dialog beneath it and keeps looking.
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        dialog != nullptr && dialog->isVisible()) {
      QApplication::setActiveWindow(dialog);
      (void)QTest::qWaitForWindowActive(dialog);
      // Armed before the act, because the act itself may block in a nested loop, and this timer
      // still fires there. With the dialog as its context the timer is dropped when the dialog is
      // destroyed, so the captured pointer is not used after that; a dialog closed but still alive
      // is caught by the visibility check.
      QTimer::singleShot(5000, dialog, [dialog] {
        if (!dialog->isVisible()) return;
        ADD_FAILURE() << dialog->metaObject()->className() << " was left open";
        dialog->reject();
      });
      act(dialog);
      return;
    }
    if (triesLeft > 0) {
      // Each look that finds nothing arranges the next one with a count one lower, so the waiting
      // never blocks the loop that is to show the window.
      WhenShown<Dialog>(act, triesLeft - 1);
      return;
    }
    ADD_FAILURE() << "no " << Dialog::staticMetaObject.className() << " was shown";
    // Closing whatever dialog is open instead lets the blocked call return, so the test ends with
    // a failure rather than hanging.
    if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
  });
}

// The order of the buttons depends on the platform's layout, hence the sorting: expected lists
// must be written in sorted order, "&Да" before "&Нет". The texts keep the ampersand that marks
// the shortcut letter.
QStringList ButtonTexts(const QMessageBox* box) {
  QStringList texts;
  for (const QAbstractButton* button : box->buttons()) texts << button->text();
  texts.sort();
  return texts;
}

// Finds a button by its role, so that a click does not depend on the translated text; nullptr when
// no button has the role.
QAbstractButton* ButtonOfRole(const QMessageBox* box, QMessageBox::ButtonRole role) {
  for (QAbstractButton* button : box->buttons())
    if (box->buttonRole(button) == role) return button;
  return nullptr;
}

class QtDialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(InstallQtLanguage(QStringLiteral("ru"))) << "qt6-translations-l10n"; }
  void SetUp() override { SetDialogs(nullptr); }  // Qt's own, whatever a test left
};

TEST_F(QtDialogsTest, TheTranslationChangesQtsStandardTexts) {
  // A lookup without a translation returns the source text, so a Russian result shows that the
  // texts were found.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?"),
            QStringLiteral("%1 уже существует.\nЗаменить его?"));
  // The third argument is the disambiguation, which is part of the lookup key next to the context
  // and the source text.
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
            QStringLiteral("Папка"))
      << "the kind of file in the file dialogs";
  EXPECT_EQ(QLocale().language(), QLocale::Russian) << "the widgets' locale";
  // A refused language must leave the one installed before in force, as the other tests of the
  // suite rely on Russian staying installed.
  EXPECT_FALSE(InstallQtLanguage(QStringLiteral("xx"))) << "a language Qt has no texts for";
  EXPECT_EQ(QLocale().language(), QLocale::Russian) << "nothing changed";
}

TEST_F(QtDialogsTest, AQuestionsButtonsSpeakTheProgramsLanguage) {
  QStringList shown;
  // Arranged before the call to Message, which returns only once the box is closed. The click on
  // "No" closes it, and the captured `shown` is filled by then.
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    shown = ButtonTexts(box);
    QTest::mouseClick(ButtonOfRole(box, QMessageBox::NoRole), Qt::LeftButton);
  });
  EXPECT_EQ(Dialogs().Message(nullptr, QStringLiteral("Optimor"), QStringLiteral("Прервать построение графика?"),
                              MessageIcon::Information, MessageButtons::YesNo),
            MessageAnswer::No);
  EXPECT_EQ(shown, (QStringList{"&Да", "&Нет"}));

  WhenShown<QMessageBox>([&](QMessageBox* box) {
    shown = ButtonTexts(box);
    // Return goes to the box and not to a button, so the box's default button has to answer it.
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_EQ(Dialogs().Message(nullptr, QStringLiteral("Optimor - Ошибка!"), QStringLiteral("Ошибка в формуле!"),
                              MessageIcon::Error, MessageButtons::Ok),
            MessageAnswer::Ok);
  EXPECT_EQ(shown, (QStringList{"OK"}));
}

// The folder travels inside the initial name here, and the request's own folder field stays unset.
// The filter alternates labels and patterns, separated by bars.
FileDialogRequest DataFileRequest(const QString& folder) {
  FileDialogRequest request;
  request.title = QStringLiteral("Сохранить исходные данные в файл...");
  request.filter = QStringLiteral("Файл иходных данных Optimor (*.opn)|*.opn|Все файлы (*.*)|*.*");
  request.defaultSuffix = QStringLiteral("opn");
  request.initialName = folder + QStringLiteral("/data_240601-120000");
  return request;
}

// What the save dialog shows, and the name typed without an extension.
struct SaveDialogSeen {
  QString accept, reject, title;
  bool qtOwn = false;
};

// Records the dialog's texts first, since Enter may close it, then replaces the proposed name with
// the typed one. The final key press does not return while an overwrite question is open, so a
// handler for that question must be arranged before this is called.
void TypeNameAndPressEnter(QFileDialog* dialog, const QString& name, SaveDialogSeen& seen) {
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  seen.qtOwn = buttons != nullptr;
  if (buttons != nullptr) {
    // A missing Save button leaves an empty text, which fails the caller's comparison instead of
    // dereferencing null.
    seen.accept = buttons->button(QDialogButtonBox::Save) != nullptr ? buttons->button(QDialogButtonBox::Save)->text()
                                                                     : QString();
    seen.reject = buttons->button(QDialogButtonBox::Cancel)->text();
  }
  seen.title = dialog->windowTitle();
  auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  // A failure here leaves only this helper; the dialog stays open until the timer set in WhenShown
  // rejects it.
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->clear();
  QTest::keyClicks(edit, name);
  QTest::keyClick(edit, Qt::Key_Return);
}

TEST_F(QtDialogsTest, ASaveDialogInRussianAddsTheDefaultSuffix) {
  QTemporaryDir folder;
  SaveDialogSeen seen;
  // The folder is empty, so no overwrite question comes up. Typing "inputs" with the default
  // suffix "opn" must give "inputs.opn" in that folder.
  WhenShown<QFileDialog>([&](QFileDialog* dialog) { TypeNameAndPressEnter(dialog, folder.filePath("inputs"), seen); });
  const std::optional<QString> chosen = Dialogs().SaveFileName(nullptr, DataFileRequest(folder.path()));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, folder.filePath("inputs.opn")) << "listed by the load dialog's filter";
  EXPECT_TRUE(seen.qtOwn) << "Qt's own dialog, not the desktop's";
  EXPECT_EQ(seen.title, QStringLiteral("Сохранить исходные данные в файл..."));
  EXPECT_EQ(seen.accept, QStringLiteral("&Сохранить"));
  EXPECT_EQ(seen.reject, QStringLiteral("Отмена"));
}

// A picture's name typed without extension gets that of the file type
// chosen, PNG until another is.
TEST_F(QtDialogsTest, APicturesNameGetsTheSuffixOfTheFileTypeChosen) {
  QTemporaryDir folder;
  FileDialogRequest request;
  request.title = QStringLiteral("Сохранить график в файл...");
  request.filter = QStringLiteral("Рисунок PNG (*.png)|*.png|Рисунок SVG (*.svg)|*.svg");
  request.defaultSuffix = QStringLiteral("png");
  request.suffixFollowsFilter = true;
  request.initialName = folder.filePath("graph_240601-120000");
  // The number of key presses in the type list and the suffix expected after them. The third pass
  // expects picture.png a second time and arranges no answer to an overwrite question, so choosing
  // a name must not create the file.
  for (const auto& [steps, suffix] : {std::pair{0, ".png"}, {1, ".svg"}, {2, ".png"}}) {
    SCOPED_TRACE(suffix);
    SaveDialogSeen seen;
    // The init-capture gives the lambda its own copy of the structured binding, which the language
    // lets a lambda capture directly only from C++20 on.
    WhenShown<QFileDialog>([&, steps = steps](QFileDialog* dialog) {
      auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(types, nullptr);
      // Down to SVG, and back up to PNG, as the keys choose.
      types->setFocus();
      // The first press goes down and a later one up: no press keeps the PNG type, one reaches
      // SVG, two return to PNG.
      for (int i = 0; i < steps; ++i) QTest::keyClick(types, i == 0 ? Qt::Key_Down : Qt::Key_Up);
      TypeNameAndPressEnter(dialog, folder.filePath("picture"), seen);
    });
    const std::optional<QString> chosen = Dialogs().SaveFileName(nullptr, request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, folder.filePath(QStringLiteral("picture") + suffix));
  }
}

TEST_F(QtDialogsTest, TheOverwriteQuestionIsAskedInRussian) {
  QTemporaryDir folder;
  // The file carries the suffix while the name typed later does not, so the question appears only
  // if the suffix is added before the check for an existing file.
  QFile existing(folder.filePath("inputs.opn"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "kept");
    SaveDialogSeen seen;
    QString question;
    QStringList buttons;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      // The question comes while Enter is being handled.
      WhenShown<QMessageBox>([&, dialog](QMessageBox* box) {
        question = box->text();
        buttons = ButtonTexts(box);
        QTest::mouseClick(ButtonOfRole(box, replace ? QMessageBox::YesRole : QMessageBox::NoRole), Qt::LeftButton);
        // After "No" the file dialog stays open for another name. The zero timer rejects it once
        // the box has been dealt with; otherwise it would stand until WhenShown's five seconds ran
        // out and failed the test.
        if (!replace) QTimer::singleShot(0, dialog, &QFileDialog::reject);
      });
      TypeNameAndPressEnter(dialog, folder.filePath("inputs"), seen);
    });
    const std::optional<QString> chosen = Dialogs().SaveFileName(nullptr, DataFileRequest(folder.path()));
    EXPECT_EQ(question, QStringLiteral("inputs.opn уже существует.\nЗаменить его?"));
    EXPECT_EQ(buttons, (QStringList{"&Да", "&Нет"}));
    // "Yes" yields the name; "No" followed by the rejection yields no value.
    EXPECT_EQ(chosen.has_value(), replace);
  }
}

// The folder asked for is where both dialogs open, the proposed name in it:
// a name typed alone lands there. A Cyrillic folder, as the programs' users
// name theirs.
TEST_F(QtDialogsTest, TheDialogsOpenInTheFolderAskedForWithTheProposedName) {
  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("Результаты")));
  const QString folder = QDir(root.path()).filePath(QStringLiteral("Результаты"));
  FileDialogRequest request;
  request.title = QStringLiteral("Сохранить результат в файл...");
  request.filter = QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*");
  request.defaultSuffix = QStringLiteral("txt");
  // A bare name, with the folder given separately, unlike in DataFileRequest.
  request.initialName = QStringLiteral("result_240601-120000");
  request.folder = folder;
  QString openedIn, proposed;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    openedIn = dialog->directory().absolutePath();
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    proposed = edit->text();
    // Enter alone accepts the proposal, so the result shows both the folder and the added suffix:
    // "result_240601-120000" becomes "result_240601-120000.txt".
    QTest::keyClick(edit, Qt::Key_Return);
  });
  EXPECT_EQ(Dialogs().SaveFileName(nullptr, request), folder + QStringLiteral("/result_240601-120000.txt"));
  EXPECT_EQ(openedIn, folder);
  EXPECT_EQ(proposed, request.initialName);

  QFile existing(QDir(folder).filePath("inputs.txt"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  // The open dialog gets the folder only, so where it opens cannot come from a name.
  request.initialName.clear();
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    openedIn = dialog->directory().absolutePath();
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    // The whole path, so that a dialog elsewhere still closes (set: the
    // test's keys are ASCII only).
    edit->setText(existing.fileName());
    QTest::keyClick(edit, Qt::Key_Return);
  });
  EXPECT_EQ(Dialogs().OpenFileName(nullptr, request), existing.fileName());
  EXPECT_EQ(openedIn, folder);
}

TEST_F(QtDialogsTest, AnOpenDialogInRussian) {
  QTemporaryDir folder;
  QFile existing(folder.filePath("inputs.opn"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  QString accept;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    accept = buttons->button(QDialogButtonBox::Open)->text();
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QTest::keyClicks(edit, folder.filePath("inputs.opn"));
    QTest::keyClick(edit, Qt::Key_Return);
  });
  FileDialogRequest request = DataFileRequest(folder.path());
  request.title = QStringLiteral("Загрузить исходные данные из файла...");
  // This also drops the folder, which DataFileRequest puts into the name alone; that is why the
  // act types the whole path. The field starts without a proposed name, so nothing is cleared
  // before typing.
  request.initialName.clear();
  EXPECT_EQ(Dialogs().OpenFileName(nullptr, request), folder.filePath("inputs.opn"));
  EXPECT_EQ(accept, QStringLiteral("&Открыть"));
}

}  // namespace
}  // namespace veltrane::ui
