// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/window/tunivar_kit.h"

#include "looptuner/tunivar_texts.h"
#include "looptuner/window/process_plot.h"

namespace veltrane::looptuner {
namespace {

// The pages of the pictures, in the order the window adds them.
constexpr frame::PicturePageName kPicturePages[] = {{.name = "trajectory", .absence = nullptr},
                                                    {.name = "transient", .absence = nullptr}};

// The settings key comes from the shared constant kTunivarApplication, not from a literal here, so
// the code that uses that constant and the window agree on it. The picture page names pair with
// the plot pages by position: BuildPlotPages adds tsGraph first and tsProcess second, so
// "trajectory" has to stay ahead of "transient".
frame::ProgramIdentity Identity() {
  return {.command = "tunivar",
          .dataFileHint = "FILE.tvn",
          .dataFileWhat = "a tuning task",
          .application = "Tunivar",
          .desktopId = "org.veltrane.Tunivar",
          .qtLanguage = "uk",
          .settingsKey = kTunivarApplication,
          .picturePages = kPicturePages};
}

// File filters are written as description and pattern in turn, separated by "|": exportFilter thus
// offers "*.csv" first and "*.*" second. This is not Qt's own ";;" form, so a changed filter has
// to keep the pairs complete. The description under aboutTexts is one string made of adjacent
// literals; the space that ends a piece is the only gap between the words on either side of the
// join.
frame::RunMenuCaptions RunMenus() {
  return {.saveResult = QStringLiteral("Зберегти результат..."),
          .exportResult = QStringLiteral("Експорт результату..."),
          .exportTitle = QStringLiteral("Експорт результату у файл..."),
          .exportFilter = QStringLiteral("Файли CSV (*.csv)|*.csv|Всі файли (*.*)|*.*"),
          .resultFilter = QStringLiteral("Текстові файли (*.txt)|*.txt|Всі файли (*.*)|*.*"),
          .autoSave = QStringLiteral("Запит на збереження результату"),
          .priorityMenu = QStringLiteral("Пріорітет процесу"),
          .priority = {.high = QStringLiteral("Високий"),
                       .aboveNormal = QStringLiteral("Вище середнього"),
                       .normal = QStringLiteral("Середній"),
                       .belowNormal = QStringLiteral("Нижче середнього"),
                       .idle = QStringLiteral("Низький")},
          .iterationLimitMenu = QStringLiteral("Max кількість ітерацій"),
          // The item stays hidden: the window offers no instruction.
          .instruction = QStringLiteral("Инструкция..."),
          .instructionText = {},
          .about = QStringLiteral("Про програму..."),
          .aboutTexts = {.program = QStringLiteral("Tunivar 1.0"),
                         .description = QStringLiteral("Налаштування ПІ-регулятора одноконтурної САР пошуком "
                                                       "мінімуму інтегрального критерію якості перехідного "
                                                       "процесу.")}};
}

// Graph() places these texts in its picture field, and BuildPlotPages hands that field to the one
// PictureCommands object serving both the trajectory and the transient page. The wording therefore
// has to fit either plot. The filter uses the same description and pattern pairs as the menus: PNG
// comes first, then SVG.
plot::PictureTexts Pictures() {
  return {.save = QStringLiteral("Зберегти графік..."),
          .copy = QStringLiteral("Копіювати графік"),
          .dialogTitle = QStringLiteral("Зберегти графік у файл..."),
          .filter = QStringLiteral("Малюнок PNG (*.png)|*.png|Малюнок SVG (*.svg)|*.svg"),
          .title = QStringLiteral("Tunivar"),
          .staleMessage = QStringLiteral("Графік не відповідає останньому розрахунку, а побудувати його заново до "
                                         "наступного розрахунку не можна."),
          .caption = QStringLiteral("Tunivar")};
}

// The read-out prefixes name the trajectory's axes, Kp across and Tp up, in the order RuleMarkers
// gives its coordinates. buttonsMinWindowWidth is compared in AfterHeader with a strict "less
// than": at a width of 759 a run hides the draw and zoom buttons, at 760 they stay. noticeAt takes
// the constants that MarkPlotsStale uses for the stale notice, so moving them moves both notices
// together. In perSecond, %1 is the number: a speed of 5 reads "5 іт./с".
plot::GraphConfig Graph() {
  return {.page = {.drawCaption = QStringLiteral("Побудувати"),
                   .zoomCaption = QStringLiteral("Підігнати"),
                   .drawHint = QStringLiteral("Построить график"),
                   .zoomHint = QStringLiteral("Подогнать масштаб"),
                   .buttonsMinWindowWidth = 760,
                   .pageChangeSwitchesProgress = false},
          .points = {.showPointsCaption = QStringLiteral("Показувати точки"),
                     .showNumbersCaption = QStringLiteral("Нумерувати точки"),
                     .showPointsResetsNumbers = false,
                     .bigPointsOption = false},
          .readout = {.prefixX = QStringLiteral("Kp = "), .prefixY = QStringLiteral("Tp = ")},
          .interaction = {.enterRedraws = false, .keyboardZoom = true},
          .drawing = {.closeQuestion = QStringLiteral("Перервати побудову графіка?"),
                      .closeCaption = QStringLiteral("Optimor"),  // the same caption in both programs
                      .calcStopsDrawing = true},
          .levelLinesCaption = QStringLiteral("Показувати лінії рівня"),
          .picture = Pictures(),
          // The notice of a new task stands where the stale notice does.
          .keptRuns = {.iterations = QStringLiteral("ітерацій"),
                       .evaluations = QStringLiteral("обчислень"),
                       .value = QStringLiteral("I"),
                       .newTask = QStringLiteral("Нове завдання: порівняння розпочато заново"),
                       .noticeAt = {ProcessPlot::kStaleNoticeX, ProcessPlot::kStaleNoticeY}},
          .replay = {.item = QStringLiteral("Перегляд за ітераціями"),
                     .first = QStringLiteral("На початок (Home)"),
                     .back = QStringLiteral("На ітерацію назад (←)"),
                     .play = QStringLiteral("Відтворити"),
                     .pause = QStringLiteral("Пауза"),
                     .forward = QStringLiteral("На ітерацію вперед (→)"),
                     .last = QStringLiteral("У кінець (End)"),
                     .slider = QStringLiteral("Ітерація, до якої показано шлях"),
                     .speed = QStringLiteral("Швидкість відтворення"),
                     .perSecond = QStringLiteral("%1 іт./с")}};
}

// Both placeholders have to survive a rewording: %1 is the settings file that could not be read
// and %2 the name it was kept under. The text also tells the user that the settings were written
// anew, so it describes a finished recovery and asks for no decision.
frame::BrokenSettingsReport BrokenSettings() {
  return {.caption = QStringLiteral("Tunivar"),
          .text = QStringLiteral("Файл налаштувань «%1» не вдалося прочитати; його збережено як «%2», "
                                 "налаштування записано заново.")};
}

// Column captions, the words for a run's outcome and the commands of the comparison page share
// this one record. The time caption carries its unit, so the values under it have to be in
// milliseconds. The "I" in the evaluations caption is the letter Graph() gives the criterion's
// value in keptRuns; change the two together, or the plot and the table will name one quantity
// differently.
frame::ComparisonPageTexts Comparison() {
  return {.caption = QStringLiteral("Порівняння"),
          .method = QStringLiteral("Метод"),
          .start = QStringLiteral("Початкова точка"),
          .step = QStringLiteral("Крок"),
          .accuracy = QStringLiteral("Точність"),
          .verdict = QStringLiteral("Підсумок"),
          .iterations = QStringLiteral("Ітерації"),
          .evaluations = QStringLiteral("Обчислення I"),
          .gradients = QStringLiteral("Обчислення похідних"),
          .gap = QStringLiteral("Відхилення від найкращого"),
          .time = QStringLiteral("Час, мс"),
          .reached = QStringLiteral("критерій досягнуто"),
          .notReached = QStringLiteral("критерій не досягнуто"),
          .fault = QStringLiteral("помилка"),
          .stopped = QStringLiteral("перервано"),
          .copy = QStringLiteral("Копіювати"),
          .sortBy = QStringLiteral("Сортувати за")};
}

}  // namespace

// Gathers the parts above into one value; they share no state, so their order matters only to the
// compiler, which wants designated initializers in the order the struct declares its members.
// BuildPlotPages takes the trajectory plot's setup from graph, the picture commands' texts from
// graph.picture and the comparison's menu captions from comparisonItems. A caption changed here
// therefore reaches the window without a change there.
frame::ProgramKit TunivarKit() {
  return {.identity = Identity(),
          .runMenus = RunMenus(),
          .graph = Graph(),
          .brokenSettings = BrokenSettings(),
          .comparison = Comparison(),
          .comparisonItems = {.compareRuns = QStringLiteral("Порівнювати запуски"),
                              .clear = QStringLiteral("Очистити порівняння"),
                              .compareMethods = QStringLiteral("Порівняти методи")}};
}

}  // namespace veltrane::looptuner
