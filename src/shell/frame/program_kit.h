// SPDX-License-Identifier: GPL-3.0-or-later
// What a window program hands the window kit: who it is, and the texts and
// differences of the kit's parts in its window. Each program has a function
// of its own that makes it; a value made anew by each call, so that it can
// be handed again (a window in another language, say).
#pragma once

#include "shell/frame/comparison_model.h"
#include "shell/frame/program_arguments.h"
#include "shell/frame/run_comparison.h"
#include "shell/frame/run_menus.h"
#include "shell/frame/settings_location.h"
#include "shell/plot/graph_config.h"

namespace veltrane::frame {

struct ProgramKit {
  ProgramIdentity identity;             // the command line, the application, the settings store
  RunMenuCaptions runMenus;             // the run menus, the instruction and About windows
  plot::GraphConfig graph;              // the trajectory plot; graph.picture serves the window's other plots too
  BrokenSettingsReport brokenSettings;  // a settings file that could not be read, moved aside
  ComparisonPageTexts comparison;       // the comparison page (WindowFrameTexts::comparison)
  ComparisonCaptions comparisonItems;   // the comparison's items in the settings menu
};

}  // namespace veltrane::frame
