// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a data file: every read, both programs' loads, one
// write and one section erase. Besides not crashing, the reader must give
// back an unedited file byte for byte, and a written value must read back.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "looptuner/tunivar_data_file.h"
#include "minimizer/optimor_data_file.h"
#include "shell/store/cp1251.h"
#include "shell/store/ini_document.h"

using namespace veltrane::store;
namespace looptuner = veltrane::looptuner;
namespace minimizer = veltrane::minimizer;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The name of the first section header in the file, as UTF-8: a section
// the edits will really meet.
std::string FirstSectionName(std::string_view bytes) {
  const std::size_t open = bytes.find('[');
  if (open == std::string_view::npos) return "s";
  const std::size_t close = bytes.find_first_of("]\r\n", open + 1);
  return cp1251::ToUtf8(bytes.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string section = FirstSectionName(bytes);
  IniDocument doc(bytes);
  Check(doc.Bytes() == bytes);

  for (const std::string_view name : {std::string_view(section), minimizer::kDataSection, looptuner::kDataSection}) {
    doc.HasSection(name);
    for (const std::string_view key : {"Func", "x1", "Step", "Accuracy", "F(x)", "", "k"}) {
      doc.ReadInteger(name, key, 7);
      doc.ReadString(name, key, "d");
      std::array<std::uint8_t, 3> small{};
      std::array<std::uint8_t, 1024> large{};
      doc.ReadBinary(name, key, small);
      doc.ReadBinary(name, key, large);
      doc.ReadBinary(name, key, {});
    }
  }
  minimizer::ReadDataFile(doc, {});
  looptuner::ReadDataFile(doc, {});

  // A name with "]" ends its header early, and one that is empty after the
  // blanks are trimmed is no name: neither can read back what was written.
  const std::string encoded = cp1251::FromUtf8(section);
  const bool addressable =
      encoded.find(']') == std::string::npos && encoded.find_first_not_of(" \t\r\n\v\f") != std::string::npos;
  doc.WriteString(section, "Fuzz", "value");
  if (addressable) Check(doc.ReadString(section, "Fuzz", "") == "value" && doc.HasSection(section));
  doc.EraseSection(section);
  if (addressable) Check(doc.ReadString(section, "Fuzz", "gone") == "gone" && !doc.HasSection(section));
  IniDocument(doc.Bytes()).ReadString(minimizer::kDataSection, "Func", "");
  return 0;
}
