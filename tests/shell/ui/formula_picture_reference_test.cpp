// SPDX-License-Identifier: GPL-3.0-or-later
// The formula picture against a rich-text QLabel of the same text: the same
// size hints and the same pixels, for the kinds of formula the windows show,
// enabled and disabled, at its own size and in a taller, wider place, in the
// window's font and in another one set later.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QTextDocumentFragment>
#include <QWidget>
#include <functional>

#include "shell/ui/formula_picture.h"

namespace veltrane::ui {
namespace {

constexpr const char* kFormulas[] = {
    "<i>h</i> &lt;",
    "<i>&tau;</i> =",
    "|x<sup>(k+1)</sup> &minus; x<sup>(k)</sup>| &lt; <i>&delta;</i>",
    "<span style='font-size:large'>&sum;</span><sub>j=1</sub><sup>n</sup> "
    "(&part;F/&part;x<sub>j</sub>)<sup>2</sup> &lt; <i>&delta;</i><sup>2</sup>",
    // A fraction in a row of pieces, as the loop's transfer functions are set.
    "<table cellspacing='0' cellpadding='0'><tr><td valign='middle'><i>W</i><sub>об</sub>(<i>p</i>) =&nbsp;</td>"
    "<td valign='middle'><table cellspacing='0' cellpadding='0' style='display:inline'>"
    "<tr><td align='center' style='border-bottom: 1px solid; padding: 0 2px'><i>K</i></td></tr>"
    "<tr><td align='center' style='padding: 0 2px'><i>T</i>&middot;<i>p</i> + 1</td></tr></table></td>"
    "<td valign='middle'>&nbsp;&middot;&nbsp;<i>e</i><sup>&minus;&tau;&middot;<i>p</i></sup></td></tr></table>",
};

QImage Grab(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

TEST(FormulaPicture, DrawsAndMeasuresAsARichTextLabel) {
  for (const char* formula : kFormulas) {
    SCOPED_TRACE(formula);
    QWidget window;
    auto* picture = new FormulaPicture(QStringLiteral("picture"), QString::fromUtf8(formula), &window);
    auto* reference = new QLabel(&window);
    reference->setTextFormat(Qt::RichText);
    reference->setText(QString::fromUtf8(formula));
    window.show();  // measured, so named
    EXPECT_EQ(picture->accessibleName(), QTextDocumentFragment::fromHtml(reference->text()).toPlainText());
    const struct {
      const char* what;
      std::function<void(QWidget*)> change;
    } steps[] = {
        {"as made", [](QWidget*) {}},
        {"disabled", [](QWidget* w) { w->setEnabled(false); }},
        {"enabled again, in another font",
         [](QWidget* w) {
           w->setEnabled(true);
           QFont font = w->font();
           font.setPointSize(font.pointSize() + 5);
           font.setBold(true);
           w->setFont(font);
         }},
        {"in another colour",
         [](QWidget* w) {
           QPalette palette = w->palette();
           palette.setColor(QPalette::WindowText, Qt::darkGreen);
           w->setPalette(palette);
         }},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.what);
      step.change(picture);
      step.change(reference);
      ASSERT_EQ(picture->sizeHint(), reference->sizeHint());
      ASSERT_EQ(picture->minimumSizeHint(), reference->minimumSizeHint());
      for (const QSize extra : {QSize(0, 0), QSize(37, 23)}) {
        const QSize size = reference->sizeHint() + extra;
        picture->resize(size);
        reference->resize(size);
        EXPECT_EQ(Grab(picture), Grab(reference)) << size.width() << "x" << size.height();
      }
    }
  }
}

}  // namespace
}  // namespace veltrane::ui
