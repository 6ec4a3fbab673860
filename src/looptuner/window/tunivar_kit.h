// What Tunivar hands the window kit, in its window's words (Ukrainian, and
// Russian where the window has it): its identity on the command line and the desktop, and
// the texts and differences of the kit's parts in its window (the run menus,
// the trajectory plot and the pictures of both plots, the report of a broken
// settings file). Each call makes them anew, so that they can be handed
// again.
#pragma once

#include "shell/info/program_arguments.h"
#include "shell/info/run_menus.h"
#include "shell/info/settings_location.h"
#include "shell/plot/plot_picture.h"
#include "shell/plot/trajectory_plot.h"

namespace veltrane::looptuner {

info::ProgramIdentity TunivarIdentity();
info::RunMenuCaptions TunivarRunMenus();
plot::GraphConfig TunivarGraphConfig();
plot::PictureTexts TunivarPictureTexts();
info::BrokenSettingsReport TunivarBrokenSettingsReport();

}  // namespace veltrane::looptuner
