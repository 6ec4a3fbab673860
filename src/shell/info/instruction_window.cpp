/*
 * Shows a constant text, compiled in as a table of lines, in a dialog that stays above other
 * windows. Text joins the table into one string, the constructor puts that string into a read-only
 * editor filling the dialog, and ShowInstruction runs the dialog modally. The file-wide guarded
 * pointer is set just before the modal loop starts, and Current reads it.
 */
#include "shell/info/instruction_window.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "shell/ui/window_placement.h"

namespace veltrane::info {
namespace {

// Null until the first request, and cleared by Qt when the dialog is deleted, so Current cannot
// return a dangling pointer.
QPointer<TfrmInstruction> current;

// One entry is one line of the shown text, and an empty string gives a blank line. Sentences run
// over several entries, so these breaks are fixed: wrapping in a narrow window splits a line
// further but does not rejoin two. The example can be checked by hand: at x1 = 1, x2 = 1 both
// squares are zero, so the minimum is 0.
const char* const kInstruction[] = {
    "Программа Optimor предназначена для поиска экстремума (минимума)",
    "функции одной или нескольких переменных. Минимум ищется двумя",
    "градиентными методами (простейший градиентный метод и метод",
    "наискорейшего спуска) и двумя методами нулевого порядка (метод",
    "слепого поиска и симплексный метод). Функция может зависеть",
    "от 1 до 8 переменных (x1…x8).",
    "",
    "Пример: найдём минимум функции F(x)=(x1-1)^2+4*(x2-1)^2.",
    "",
    "1. В поле «Количество переменных» установите число переменных",
    "   функции: 2.",
    "2. В поле «Уравнение: F(x)=» введите целевую функцию:",
    "   (x1-1)^2+4*(x2-1)^2.",
    "3. В таблице «Начальная точка» задайте начальную точку поиска:",
    "   x1 = 0, x2 = 0.",
    "4. В раскрывающемся списке «Метод» выберите метод поиска,",
    "   например «Метод наискорейшего спуска».",
    "5. Если выбранный метод этого требует, задайте начальный шаг",
    "   в поле «Шаг поиска». Слишком большой шаг может привести",
    "   к тому, что метод не сойдётся, а слишком маленький",
    "   замедляет поиск. Для метода наискорейшего спуска шаг",
    "   не задаётся: метод выбирает его сам.",
    "6. Выберите критерий останова и точность. Предлагаются два вида",
    "   точности: по норме градиента функции (δ) и по изменению",
    "   точки от итерации к итерации; методы нулевого порядка",
    "   останавливаются, когда шаг поиска (h) становится меньше",
    "   заданной точности.",
    "7. Нажмите кнопку «Рассчитать». Ход вычислений по итерациям",
    "   появится на странице «Результат»; для функции двух",
    "   переменных на странице «График» строится траектория поиска.",
    "",
    "Результат: экстремум найден в точке (1.000000, 1.000000),",
    "значение функции в этой точке равно 0.000000.",
    "",
    "Работа с графиком:",
    "- нажмите левую кнопку мыши на графике и, не отпуская её,",
    "  перемещайте мышь: изображение сдвигается вслед за курсором;",
    "- нажмите правую кнопку мыши и, не отпуская её, выделите",
    "  прямоугольник: после отпускания кнопки выделенная область",
    "  увеличивается на весь график;",
    "- кнопка «Подогнать» подбирает масштаб по всей траектории,",
    "  кнопка «Построить» строит график в границах, заданных",
    "  в полях по краям графика.",
    "",
    "Удачной работы!",
};

}  // namespace

TfrmInstruction::TfrmInstruction(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmInstruction"));
  setWindowTitle(QStringLiteral("Инструкция по использованию"));
  resize(515, 263);

  memoInstruction = new QPlainTextEdit(this);
  memoInstruction->setObjectName(QStringLiteral("memoInstruction"));
  memoInstruction->setReadOnly(true);
  memoInstruction->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A bar that is present at all times keeps the wrapping width independent of whether the text
  // overflows.
  memoInstruction->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The button-face colour of the window behind the text.
  QPalette palette = memoInstruction->palette();
  // Only the Base role changes, so the text and the selection keep their own colours.
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  memoInstruction->setPalette(palette);
  memoInstruction->setPlainText(Text());

  auto* layout = new QVBoxLayout(this);
  // Without margins the editor covers the whole dialog, and the layout resizes it with the window.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memoInstruction);

  ui::CentreOnScreen(*this);
}

TfrmInstruction* TfrmInstruction::Current() { return current.data(); }

// Static, so the wording can be read without creating a window.
QString TfrmInstruction::Text() {
  QStringList lines;
  // The table holds UTF-8 bytes, so each line is decoded explicitly. The join then puts a line
  // feed between entries and none after the last: "a", "", "b" gives "a\n\nb".
  for (const char* line : kInstruction) lines << QString::fromUtf8(line);
  return lines.join('\n');
}

void ShowInstruction(QWidget* owner) {
  auto* window = new TfrmInstruction(owner);
  // Makes exec delete the dialog before it returns, so the pointer here is dead after that call.
  window->setAttribute(Qt::WA_DeleteOnClose);
  current = window;
  window->exec();
}

}  // namespace veltrane::info
