// SPDX-License-Identifier: GPL-3.0-or-later
#include "minimizer/window/optimor_kit.h"

#include <QStringList>

#include "minimizer/optimor_texts.h"

namespace veltrane::minimizer {
namespace {

// The instruction window's text, one entry per line.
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

// Builds the text that RunMenus() puts into instructionText. Each array entry becomes one line,
// and an empty entry becomes a blank line: the "" before «Пример» gives two newlines in a row,
// hence a gap between paragraphs. A comma left out between two entries still compiles, because
// adjacent literals merge, and the two lines then run together. The text quotes captions set
// elsewhere, such as «Построить» and «Подогнать» in Graph() and «Рассчитать», «Результат» and
// «График» in the window's BuildPages, so renaming one of those means changing it here too.
QString Instruction() {
  QStringList lines;
  // The entries are plain char literals with Cyrillic text, so they are decoded explicitly as
  // UTF-8; a Latin-1 conversion would turn each Cyrillic letter into two wrong characters.
  for (const char* line : kInstruction) lines << QString::fromUtf8(line);
  // The separator goes between entries only, so the text does not end in a newline.
  return lines.join('\n');
}

// The window's one plot page.
constexpr frame::PicturePageName kPicturePages[] = {
    {.name = "graph", .absence = "the graph shows a function of two variables only"}};

// The initializers here and in the functions below name their fields. C++ requires them in the
// order in which the structure declares its fields, so a new one goes in at its declared place,
// not at the end.
frame::ProgramIdentity Identity() {
  // kPicturePages has static storage, so a view of it kept in the identity stays valid after this
  // function returns.
  return {.command = "optimor",
          .dataFileHint = "FILE.opn",
          .dataFileWhat = "the inputs of a search",
          .application = "Optimor",
          .desktopId = "org.veltrane.Optimor",
          .qtLanguage = "ru",
          .settingsKey = kOptimorApplication,
          .picturePages = kPicturePages};
}

// The filter strings are pairs of a description and a pattern, all separated by bars. The export
// filter has four parts and so offers two choices: CSV files with *.csv, then all files with *.*.
// A new choice needs both of its parts, or every later description is paired with the wrong
// pattern.
frame::RunMenuCaptions RunMenus() {
  // The captions are UTF-16 literals fixed at compile time, while instructionText is joined anew
  // each time a kit is built.
  return {.saveResult = QStringLiteral("Сохранить результат..."),
          .exportResult = QStringLiteral("Експортировать результат..."),
          .exportTitle = QStringLiteral("Экспорт результата в файл..."),
          .exportFilter = QStringLiteral("Файлы CSV (*.csv)|*.csv|Все файлы (*.*)|*.*"),
          .resultFilter = QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*"),
          .autoSave = QStringLiteral("Запрос на сохранение результата"),
          .priorityMenu = QStringLiteral("Приоритет процесса"),
          .priority = {.high = QStringLiteral("Высокий"),
                       .aboveNormal = QStringLiteral("Высше среднего"),
                       .normal = QStringLiteral("Средний"),
                       .belowNormal = QStringLiteral("Ниже среднего"),
                       .idle = QStringLiteral("Низкий")},
          .iterationLimitMenu = QStringLiteral("Max количество итераций"),
          .instruction = QStringLiteral("Инструкция..."),
          .instructionText = Instruction(),
          .about = QStringLiteral("О программе..."),
          .aboutTexts = {.program = QStringLiteral("Optimor 1.0"),
                         .description = QStringLiteral("Поиск минимума функции нескольких переменных градиентными "
                                                       "методами и методами нулевого порядка.")}};
}

// Graph() nests these texts in its picture field, and BuildPlotPage takes them from there for the
// PictureCommands object. The filter uses the same bar-separated pairs as the run menus, here PNG
// and SVG without an entry for all files.
plot::PictureTexts Pictures() {
  return {.save = QStringLiteral("Сохранить график..."),
          .copy = QStringLiteral("Копировать график"),
          .dialogTitle = QStringLiteral("Сохранить график в файл..."),
          .filter = QStringLiteral("Рисунок PNG (*.png)|*.png|Рисунок SVG (*.svg)|*.svg"),
          .title = QStringLiteral("Optimor"),
          .staleMessage = QStringLiteral("График не соответствует последнему расчёту, а построить его заново до "
                                         "следующего расчёта нельзя."),
          .caption = QStringLiteral("Optimor")};
}

// BuildPlotPage hands the whole result to the TrajectoryPlot. The read-out prefixes must agree
// with OptimorTrajectory, whose horizontal value is coordinate 0 of a point, shown as x1, and
// whose vertical value is coordinate 1, shown as x2; swapping one without the other would label
// the cursor's position wrongly.
plot::GraphConfig Graph() {
  // The two point captions repeat those of the window's menu for initial settings, so they should
  // change together. In the replay speed, %1 is the place of the number: with 5 filled in, the
  // text reads "5 ит./с".
  return {.page = {.drawCaption = QStringLiteral("Построить"),
                   .zoomCaption = QStringLiteral("Подогнать"),
                   .drawHint = QStringLiteral("Построить график"),
                   .zoomHint = QStringLiteral("Подогнать масштаб"),
                   .buttonsMinWindowWidth = 0,
                   .pageChangeSwitchesProgress = true},
          .points = {.showPointsCaption = QStringLiteral("Показывать точки"),
                     .showNumbersCaption = QStringLiteral("Нумеровать точки"),
                     .showPointsResetsNumbers = true,
                     .bigPointsOption = true},
          .readout = {.prefixX = QStringLiteral("x1 = "), .prefixY = QStringLiteral("x2 = ")},
          .interaction = {.enterRedraws = true, .keyboardZoom = false},
          .drawing = {.closeQuestion = QStringLiteral("Прервать построение графика?"),
                      .closeCaption = QStringLiteral("Optimor"),
                      .calcStopsDrawing = false},
          .levelLinesCaption = QStringLiteral("Показывать линии уровня"),
          .picture = Pictures(),
          .keptRuns = {.iterations = QStringLiteral("итераций"),
                       .evaluations = QStringLiteral("вычислений"),
                       .value = QStringLiteral("F"),
                       .newTask = QStringLiteral("Новая задача: сравнение начато заново")},
          .replay = {.item = QStringLiteral("Просмотр по итерациям"),
                     .first = QStringLiteral("К началу (Home)"),
                     .back = QStringLiteral("На итерацию назад (←)"),
                     .play = QStringLiteral("Воспроизвести"),
                     .pause = QStringLiteral("Пауза"),
                     .forward = QStringLiteral("На итерацию вперёд (→)"),
                     .last = QStringLiteral("К концу (End)"),
                     .slider = QStringLiteral("Итерация, до которой показан путь"),
                     .speed = QStringLiteral("Скорость воспроизведения"),
                     .perSecond = QStringLiteral("%1 ит./с")}};
}

// FormCreate passes these texts on when it opens the settings. In the message %1 stands for the
// settings file that could not be read and %2 for the name under which it was kept, so a rewording
// must keep both marks and their meaning, though their order in the sentence may change.
frame::BrokenSettingsReport BrokenSettings() {
  return {.caption = QStringLiteral("Optimor"),
          .text = QStringLiteral(
              "Файл настроек «%1» не удалось прочитать; он сохранён как «%2», настройки записаны заново.")};
}

// BuildPages gives these captions to the window frame, which is created before the RunComparison
// object. There are four captions for how a run ended, and the error one is needed: KeepRun also
// keeps a run that an error ended, if it has a method end and a known method, only without a path
// for the plot.
frame::ComparisonPageTexts Comparison() {
  return {.caption = QStringLiteral("Сравнение"),
          .method = QStringLiteral("Метод"),
          .start = QStringLiteral("Начальная точка"),
          .step = QStringLiteral("Шаг"),
          .accuracy = QStringLiteral("Точность"),
          .verdict = QStringLiteral("Итог"),
          .iterations = QStringLiteral("Итерации"),
          .evaluations = QStringLiteral("Вычисления F"),
          .gradients = QStringLiteral("Вычисления производных"),
          .gap = QStringLiteral("Отличие от лучшего"),
          .time = QStringLiteral("Время, мс"),
          .reached = QStringLiteral("критерий достигнут"),
          .notReached = QStringLiteral("критерий не достигнут"),
          .fault = QStringLiteral("ошибка"),
          .stopped = QStringLiteral("прервано"),
          .copy = QStringLiteral("Копировать"),
          .sortBy = QStringLiteral("Сортировать по")};
}

}  // namespace

// Gathers the parts above into one value that holds texts and options but no widgets, so it can be
// built before any page exists. The window's constructor takes one kit and passes it to
// BuildPages, BuildMenu, BuildPlotPage and FormCreate, each of which reads its own fields.
frame::ProgramKit OptimorKit() {
  // The comparison's texts come in two fields with different receivers: comparison goes to the
  // window frame, comparisonItems to the RunComparison object that adds its items to the settings
  // menu.
  return {.identity = Identity(),
          .runMenus = RunMenus(),
          .graph = Graph(),
          .brokenSettings = BrokenSettings(),
          .comparison = Comparison(),
          .comparisonItems = {.compareRuns = QStringLiteral("Сравнивать запуски"),
                              .clear = QStringLiteral("Очистить сравнение"),
                              .compareMethods = QStringLiteral("Сравнить методы")}};
}

}  // namespace veltrane::minimizer
