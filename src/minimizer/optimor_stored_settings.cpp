// SPDX-License-Identifier: GPL-3.0-or-later
#include "minimizer/optimor_stored_settings.h"

#include "minimizer/optimor_data_file.h"

namespace veltrane::minimizer {
namespace {

// The value Method has when the store holds none: the first header.
constexpr int kStoredMethodDefault = 0;

}  // namespace

Options ReadOptions(const store::TdRegistry& registry) {
  using namespace settings_keys;
  // A default-constructed Options supplies the fallbacks, so a default is changed in the struct
  // alone.
  const Options defaults;
  Options options;
  // Assigning through the base reference fills just the shell's part of the options; the program's
  // own flags follow one by one.
  static_cast<store::ShellOptions&>(options) = store::ReadShellOptions(registry);
  options.bigPoints = registry.ReadBoolDef(kBigPoints, defaults.bigPoints);
  options.showPoints = registry.ReadBoolDef(kShowPoints, defaults.showPoints);
  options.showNumbers = registry.ReadBoolDef(kShowNumbers, defaults.showNumbers);
  options.compareRuns = registry.ReadBoolDef(kCompareRuns, defaults.compareRuns);
  return options;
}

// Sets three fields and leaves the rest of the page, such as the formula and the variable count,
// as the caller had them.
void ReadStoredInputs(const store::TdRegistry& registry, InputPage& page) {
  using namespace settings_keys;
  const InputPage defaults;
  page.step = registry.ReadStringDef(kStep, defaults.step);
  page.accuracy = kAccuracyList.Checked(registry.ReadIntegerDef(kAccuracy, defaults.accuracy));
  // Unlike the step and the accuracy, the fallback here is not the page's own default: without a
  // stored value the method becomes item 0, a header.
  page.method = StoredMethodItem(registry.ReadIntegerDef(kMethod, kStoredMethodDefault));
}

void WriteStoredInputs(store::TdRegistry& registry, const InputPage& page) {
  using namespace settings_keys;
  registry.WriteTogether([&] {
    registry.WriteString(kStep, page.step);
    registry.WriteInteger(kMethod, page.method);
    registry.WriteInteger(kAccuracy, page.accuracy);
  });
}

}  // namespace veltrane::minimizer
