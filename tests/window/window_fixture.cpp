#include "window_fixture.h"

#include <filesystem>

namespace veltrane::testing {

void UseTemporarySettings(const QString& folder) {
  minimizer::UseSettingsFile(std::filesystem::path(folder.toStdString()) / "Optimor.conf");
}

}  // namespace veltrane::testing
