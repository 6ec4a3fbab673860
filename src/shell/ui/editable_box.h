// SPDX-License-Identifier: GPL-3.0-or-later
// An editable combo box whose text is exactly what the user typed, and the
// input pages' other boxes of a list.
//
// Qt completes an editable box inline and without regard to case: the
// rest of a matching item is written into the text as one types, so Tab
// after "x1^2+x2" keeps "x1^2+x2^2+1", and Enter on "X1^2+X2^2" selects the
// item "x1^2+x2^2". A run would then use a text the user never typed.
#pragma once

#include <QString>
#include <span>
#include <string>
#include <string_view>

class QComboBox;
class QWidget;

namespace veltrane::ui {

// From now on the items of `box` (editable) are offered as completions in
// a popup under it and only written into its text when the user picks one
// there (the arrow keys, then Enter, or a click); letter case counts, and
// neither Enter nor leaving the box selects an item whose text differs from
// the typed one. Enter while the popup shows and nothing in it is picked
// acts as without the popup (the window's default button, say).
void KeepTypedText(QComboBox* box);

// An input page's editable box `name` in `parent`: `items` as its list,
// `text` as its text, and the text kept as typed (KeepTypedText).
QComboBox* EditableBox(const char* name, std::span<const std::string_view> items, const std::string& text,
                       QWidget* parent);

// An input page's drop-down list `name` in `parent` (no typing): `items` as
// its list, the first selected.
QComboBox* ListBox(const char* name, std::span<const std::string_view> items, QWidget* parent);

// A text of the programs' lists, kept as UTF-8, for a control.
QString Utf8Text(std::string_view utf8);

}  // namespace veltrane::ui
