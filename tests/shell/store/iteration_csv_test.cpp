// SPDX-License-Identifier: GPL-3.0-or-later
// The iteration table as a CSV file: its header per program, its rows, its
// numbers, whatever the locale, and the file written all or nothing.
#include "shell/store/iteration_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shell/store/file_io.h"
#include "shell/store/store_fixture.h"
#include "support/comma_locale.h"

namespace veltrane::store {
namespace {

using Limits = std::numeric_limits<long double>;

// A table over fixed rows of coordinates, a value per row (NaN: none).
struct Rows {
  // points[k] and values[k] describe the same row, so both vectors need the same length.
  std::vector<std::vector<long double>> points;
  std::vector<long double> values;

  // The callbacks keep a pointer to this object and hand out pointers into its rows, so the Rows
  // must outlive the table and stay unchanged while it is encoded.
  IterationTable Table(IterationColumns columns) const {
    // The table takes the index of its last row, not a count: three points give 2. The cast comes
    // before the subtraction, so no points give -1 and not a wrapped unsigned number.
    return {std::move(columns), static_cast<int>(points.size()) - 1,
            [this](int k) { return points[static_cast<std::size_t>(k)].data(); },
            [this](int k) -> std::optional<long double> {
              const long double value = values[static_cast<std::size_t>(k)];
              if (std::isnan(value)) return std::nullopt;
              return value;
            }};
  }
};

TEST(IterationTable, EachProgramsColumnsInTheHeader) {
  const struct {
    IterationColumns columns;
    const char* header;
  } cases[] = {
      {{{"x1"}, "F"}, "k,x1,F\r\n"},
      {{{"x1", "x2"}, "F"}, "k,x1,x2,F\r\n"},
      {{{"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8"}, "F"}, "k,x1,x2,x3,x4,x5,x6,x7,x8,F\r\n"},
      {{{"Kp", "Tp"}, "I"}, "k,Kp,Tp,I\r\n"},
  };
  // With no points the last index is -1, so the encoder writes the header line alone.
  const Rows none;
  for (const auto& c : cases) EXPECT_EQ(EncodeIterationTable(none.Table(c.columns)), c.header);
}

TEST(IterationTable, OneRowPerPointWithItsIndexAndAnEmptyFieldForNoValue) {
  // The NaN in the middle row becomes a missing value. Its line keeps the last comma, "1,0.5,-1,",
  // so each row has as many fields as the header.
  const Rows rows{{{0, 0}, {0.5L, -1}, {1, 2}}, {2, Limits::quiet_NaN(), -0.25L}};
  EXPECT_EQ(EncodeIterationTable(rows.Table({{"Kp", "Tp"}, "I"})),
            "k,Kp,Tp,I\r\n"
            "0,0,0,2\r\n"
            "1,0.5,-1,\r\n"
            "2,1,2,-0.25\r\n");
}

TEST(IterationTable, NumbersInTheGeneralFormWithSeventeenDigits) {
  // Where the form changes: 17 integer digits are still written out, 1E17 is not; 0.0001 stays
  // plain, 0.00001 becomes 1E-5. Exponents have no plus sign and no padding. 0.1L and 0.1 differ
  // because the double nearest to 0.1 is about 0.1000000000000000056, which shows in the 17th
  // digit, while the long double is closer.
  const std::pair<long double, const char*> cases[] = {
      // integers
      {0, "0"},
      {-0.0L, "0"},
      {3, "3"},
      {-42, "-42"},
      {1e16L, "10000000000000000"},
      {12345678901234567.0L, "12345678901234567"},
      {123456789012345678.0L, "1.2345678901234568E17"},
      {1e17L, "1E17"},
      // fractions, negative ones, and the last of the 17 digits rounded
      {0.5L, "0.5"},
      {-1.25L, "-1.25"},
      {0.1L, "0.1"},
      {0.1, "0.10000000000000001"},
      {1.0L / 3, "0.33333333333333333"},
      {-2.0L / 3, "-0.66666666666666667"},
      {0.0001L, "0.0001"},
      {0.00001L, "1E-5"},
      // tiny and huge, down to what only extended holds
      {-2.5e-7L, "-2.5E-7"},
      {std::numeric_limits<double>::denorm_min(), "4.9406564584124654E-324"},
      {Limits::min(), "3.3621031431120935E-4932"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E308"},
      {-1e300L, "-1E300"},
      {Limits::max(), "1.1897314953572318E4932"},
      // a store may hold what a fault left behind
      {Limits::infinity(), "INF"},
      {-Limits::infinity(), "-INF"},
      {Limits::quiet_NaN(), "NAN"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(TableNumber(value), text) << static_cast<double>(value);
}

TEST(IterationTable, TheSameBytesWhateverTheLocale) {
  const Rows rows{{{1.5L, -2.25L}, {1e-7L, 1234567.875L}}, {0.125L, 6.02e23L}};
  const IterationTable table = rows.Table({{"x1", "x2"}, "F"});
  // Encoded before the locale changes, and pinned by the next check, so that the later comparison
  // is with known bytes.
  const std::string inC = EncodeIterationTable(table);
  ASSERT_EQ(inC, "k,x1,x2,F\r\n0,1.5,-2.25,0.125\r\n1,1E-7,1234567.875,6.02E23\r\n");
  if (!veltrane::testing::UseCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma can be had here";
  // A decimal comma would do more than look different: 1.5 written as 1,5 would split into two CSV
  // fields.
  const std::string inGerman = EncodeIterationTable(table);
  // The locale belongs to the whole process, so it is put back before the check and later tests
  // run in the C locale whatever the outcome.
  veltrane::testing::UseCLocale();
  EXPECT_EQ(inGerman, inC);
}

class IterationTableFileTest : public testing::TempDirTest {};

TEST_F(IterationTableFileTest, ReplacesTheFileOrReportsAndLeavesIt) {
  const Rows rows{{{1}}, {2}};
  const IterationTable table = rows.Table({{"x1"}, "F"});
  testing::WriteBytes(Path("result.csv"), "old");
  SaveIterationTable(Path("result.csv"), table);
  // Nothing of "old" is left: the file is replaced, not appended to.
  EXPECT_EQ(testing::ReadBytes(Path("result.csv")), "k,x1,F\r\n0,1,2\r\n");
  // A folder that is a plain file: nothing is written anywhere.
  testing::WriteBytes(Path("plain"), "old");
  EXPECT_THROW(SaveIterationTable(Path("plain") / "result.csv", table), EFileWriteError);
  EXPECT_EQ(testing::ReadBytes(Path("plain")), "old");
  // The failed save left no file of its own, and the result of the first save is still there.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"plain", "result.csv"}));
}

TEST_F(IterationTableFileTest, AFullDiskLeavesTheOldFileAsItWas) {
  Rows rows;
  // Thirds seldom end: 666 of the 1000 rows have an x1 of 17 digits, over 11,000 bytes in that
  // column alone. The table is thus far larger than the limit of 4096 set below.
  for (int k = 0; k < 1000; ++k) {
    rows.points.push_back({k / 3.0L, -k / 7.0L});
    rows.values.push_back(k / 11.0L);
  }
  testing::WriteBytes(Path("result.csv"), "old");
  {
    // The limit leaves room for the first rows, so the save fails partway through the table and
    // not at its first byte. It ends with this block, before the folder is examined.
    const testing::FileSizeLimit limit(4096);
    try {
      SaveIterationTable(Path("result.csv"), rows.Table({{"x1", "x2"}, "F"}));
      FAIL() << "the write was not reported";
    } catch (const EFileWriteError& error) {
      EXPECT_EQ(error.Reason(), "File too large");
    }
  }
  EXPECT_EQ(testing::ReadBytes(Path("result.csv")), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"result.csv"}) << "no part of the table is left";
}

}  // namespace
}  // namespace veltrane::store
