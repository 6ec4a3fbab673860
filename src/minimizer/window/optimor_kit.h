// What Optimor hands the window kit, all in Russian: its identity on the
// command line and the desktop, and the texts and differences of the kit's
// parts in its window (the run menus, the trajectory plot and its pictures,
// the report of a broken settings file). Each call makes them anew, so that
// they can be handed again.
#pragma once

#include "shell/info/program_arguments.h"
#include "shell/info/run_menus.h"
#include "shell/info/settings_location.h"
#include "shell/plot/plot_picture.h"
#include "shell/plot/trajectory_plot.h"

namespace veltrane::minimizer {

info::ProgramIdentity OptimorIdentity();
info::RunMenuCaptions OptimorRunMenus();
plot::GraphConfig OptimorGraphConfig();
plot::PictureTexts OptimorPictureTexts();
info::BrokenSettingsReport OptimorBrokenSettingsReport();

}  // namespace veltrane::minimizer
