// SPDX-License-Identifier: GPL-3.0-or-later
// The yardsticks of the start and close benchmark: the least a Qt Widgets
// program does to put a window on the screen and end when it is closed;
// with --text the window shows a line of text, and so pays for the fonts
// as every window with text does.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(600, 475);
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) new QLabel(QStringLiteral("Вхідні дані"), &window);
  window.show();
  return app.exec();
}
