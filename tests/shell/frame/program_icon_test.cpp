// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon, found file by file where its package installs it,
// against the icon theme's own lookup (QIcon::fromTheme) on the same tree.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>
#include <QTemporaryDir>
#include <algorithm>
#include <utility>

#include "shell/frame/window_program.h"

namespace veltrane::frame {
namespace {

// Builds a throwaway hicolor icon tree and checks that InstalledProgramIcon finds in it what
// QIcon::fromTheme finds. InstalledTree points both lookups at the same temporary folder, by the
// XDG variables and by Qt's theme settings, which are state of the whole process. For each row the
// index and the pictures are written before either icon is looked up. The sizes are compared first
// and then the pixels at each installed size.
constexpr char kProgram[] = "org.example.Program";

// The data folders, the icon theme and its search paths of the test, put
// back when it ends.
class InstalledTree {
 public:
  // The initialisers save the old settings before the body replaces them.
  InstalledTree()
      : dataDirs_(qgetenv("XDG_DATA_DIRS")),
        dataHome_(qgetenv("XDG_DATA_HOME")),
        themeName_(QIcon::themeName()),
        themePaths_(QIcon::themeSearchPaths()) {
    qputenv("XDG_DATA_DIRS", root_.path().toUtf8());
    // No step here makes this folder, so no icon of the user's own joins the tree's.
    qputenv("XDG_DATA_HOME", root_.filePath(QStringLiteral("home")).toUtf8());
    QIcon::setThemeSearchPaths({root_.filePath(QStringLiteral("icons"))});
    QIcon::setThemeName(QStringLiteral("hicolor"));
  }
  ~InstalledTree() {
    qputenv("XDG_DATA_DIRS", dataDirs_);
    qputenv("XDG_DATA_HOME", dataHome_);
    QIcon::setThemeSearchPaths(themePaths_);
    QIcon::setThemeName(themeName_);
  }

  // The theme's index, which its own lookup reads, listing `sizes`.
  void WriteIndex(const QList<int>& sizes) {
    // For size 16 the list gets 16x16/apps, and a section of that name follows with Size=16.
    QByteArray index = "[Icon Theme]\nName=Hicolor\nDirectories=";
    QByteArray sections;
    for (const int size : sizes) {
      const QByteArray folder = QByteArray::number(size) + "x" + QByteArray::number(size) + "/apps";
      index += folder + ",";
      sections += "\n[" + folder + "]\nSize=" + QByteArray::number(size) + "\nContext=Applications\nType=Fixed\n";
    }
    Write(QStringLiteral("icons/hicolor/index.theme"), index + "\n" + sections);
  }
  // A picture of its own colour at each size.
  void InstallPng(const char* id, int size) {
    const QString folder = QStringLiteral("icons/hicolor/%1x%1/apps").arg(size);
    ASSERT_TRUE(QDir(root_.path()).mkpath(folder));
    QImage image(size, size, QImage::Format_ARGB32);
    // The size serves as the hue, so a picture taken from the wrong size differs in colour.
    image.fill(QColor::fromHsv(size % 360, 200, 200));
    // One clear pixel brings transparency into the comparison.
    image.setPixelColor(0, 0, Qt::transparent);
    ASSERT_TRUE(image.save(root_.filePath(folder + QStringLiteral("/%1.png").arg(QString::fromLatin1(id)))));
  }

 private:
  void Write(const QString& name, const QByteArray& bytes) {
    // A failed ASSERT leaves only this helper; the failure is recorded and the test runs on.
    ASSERT_TRUE(QDir(root_.path()).mkpath(QFileInfo(root_.filePath(name)).path()));
    QFile file(root_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir root_;
  QByteArray dataDirs_;
  QByteArray dataHome_;
  QString themeName_;
  QStringList themePaths_;
};

QList<QSize> Sorted(QList<QSize> sizes) {
  // Repeats must stand side by side for unique; the pictures are square, so the width is enough to
  // order them.
  std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}

TEST(InstalledProgramIcon, HasTheSizesAndPixelsTheThemesLookupFinds) {
  const struct {
    const char* what;
    QList<int> installed;
  } cases[] = {
      {"every size the package renders", {16, 22, 24, 32, 48, 64, 128, 256}},
      {"a few of them", {16, 48}},
      {"none", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InstalledTree tree;
    // The index names all eight sizes in every row, also those with no picture, so the sizes found
    // must come from the files.
    tree.WriteIndex({16, 22, 24, 32, 48, 64, 128, 256});
    for (const int size : c.installed) tree.InstallPng(kProgram, size);
    const QIcon reference = QIcon::fromTheme(QString::fromLatin1(kProgram));
    const QIcon icon = InstalledProgramIcon(QString::fromLatin1(kProgram));
    EXPECT_EQ(icon.isNull(), c.installed.isEmpty());
    EXPECT_EQ(icon.isNull(), reference.isNull());
    ASSERT_EQ(Sorted(icon.availableSizes()), Sorted(reference.availableSizes()));
    for (const int size : c.installed) {
      SCOPED_TRACE(size);
      // Images of different formats do not compare equal, so both are brought to one.
      const QImage mine = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
      const QImage theirs = reference.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
      EXPECT_EQ(mine.size(), QSize(size, size));
      EXPECT_EQ(mine, theirs);
    }
  }
}

}  // namespace
}  // namespace veltrane::frame
