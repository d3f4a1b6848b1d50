// The NIST StRD univariate sets through MISCSTAT's descriptive statistics: each file read by
// the program's reader (its header passed over as lines to skip), the mean and standard
// deviation computed as the program computes them, and printed as its report prints them.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Descriptives.h"
#include "ReportText.h"
#include "StrdFile.h"
#include "formats/LineSource.h"

namespace mibo::test {
namespace {

// Checks the mean and standard deviation of nine data sets twice over: as computed, against the
// certified values, and as printed, against those values rounded. The loop takes the certified
// figures from each file, and headerLines finds how many lines stand before the rows. requestFor
// turns that into one request that serves both paths, the direct one through describeColumns and
// the full one through reportOn. The first shows how many digits the arithmetic holds, the second
// that printing spoils none of the ten it shows.
std::string strdPath(const std::string& name) {
  return std::string(MIBO_STRD_DIR) + "/" + name + ".dat";
}

// The lines before the data, as the header names them ("Data (lines 61 to 5060)").
long headerLines(const StrdFile& file) {
  for (const std::string& line : file.lines) {
    const std::size_t at = line.find("lines");
    long first = 0;
    long last = 0;
    if (line.find("Data") != std::string::npos && at != std::string::npos &&
        std::sscanf(line.c_str() + at, "lines %ld to %ld", &first, &last) == 2) {
      return first - 1;
    }
  }
  return -1;
}

miscstat::Request requestFor(const std::string& name, long skip) {
  miscstat::Request request;
  request.analysis = miscstat::Analysis::descriptives;
  request.dataName = name + ".dat";
  request.layout.skip = skip;
  request.layout.values = 1;
  request.columns = {1};
  return request;
}

// The certified value rounded to ten significant digits, as a number.
long double roundedToTen(const std::string& certified) {
  char text[64];
  // One digit before the point and nine after it make ten: 1.23456789012 becomes 1.234567890.
  std::snprintf(text, sizeof text, "%.9Le", std::strtold(certified.c_str(), nullptr));
  return std::strtold(text, nullptr);
}

TEST(MiscstatStrd, MeanAndStandardDeviationDigitsThroughTheProgramsPath) {
  const char* names[] = {"PiDigits", "Lottery", "Lew",     "Mavro",  "Michelso",
                         "NumAcc1",  "NumAcc2", "NumAcc3", "NumAcc4"};
  std::printf("\nStRD univariate through MISCSTAT: digits (LRE) of what it computes\n");
  std::printf("%-10s %8s %8s   %-16s %-16s\n", "dataset", "mean", "sd", "mean printed",
              "sd printed");
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const StrdFile file = readStrd(name);
    const auto mean = certifiedAfter(file, "ybar:");
    const auto sd = certifiedAfter(file, "s:");
    const auto count = certifiedAfter(file, "Number of Observations:");
    ASSERT_TRUE(mean && sd && count);
    const long skip = headerLines(file);
    // The -1 of a header without a data range stops the test here, before it could reach the
    // reader as a number of lines to skip.
    ASSERT_GT(skip, 0);
    const miscstat::Request request = requestFor(name, skip);

    const int fd = ::open(strdPath(name).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    formats::FdLineSource source(fd, request.dataName);
    formats::DataReader reader(source, request.layout);
    // The rows come through the descriptor, so this call has to finish before the close that
    // follows it.
    const miscstat::Described described = miscstat::describeColumns(request, source, reader, {});
    ::close(fd);
    ASSERT_EQ(described.columns.size(), 1u);
    const miscstat::ColumnSummary& summary = described.columns[0];
    EXPECT_EQ(summary.moments.count, std::stol(*count));
    const auto computedMean = miscstat::meanOf(summary);
    const auto computedSd = miscstat::standardDeviationOf(summary);
    ASSERT_TRUE(computedMean.defined() && computedSd.defined());
    const double meanDigits = lre(computedMean.value, number(*mean));
    const double sdDigits = lre(computedSd.value, number(*sd));

    const WrittenReport report = reportOn(strdPath(name), request);
    const auto printedMean = cellsAfter(report, "Mean");
    const auto printedSd = cellsAfter(report, "Standard deviation");
    ASSERT_EQ(printedMean.size(), 1u);
    ASSERT_EQ(printedSd.size(), 1u);
    std::printf("%-10s %8.1f %8.1f   %-16s %-16s\n", name, meanDigits, sdDigits,
                printedMean[0].c_str(), printedSd[0].c_str());
    // Thirteen digits asked of the computed values leave a margin of three over the ten printed.
    EXPECT_GE(meanDigits, 13);
    EXPECT_GE(sdDigits, 13);
    EXPECT_EQ(significantDigits(printedMean[0]), 10) << printedMean[0];
    EXPECT_EQ(significantDigits(printedSd[0]), 10) << printedSd[0];
    // Both texts are parsed and compared as numbers, so the report may write the value with or
    // without an exponent.
    EXPECT_EQ(std::strtold(printedMean[0].c_str(), nullptr), roundedToTen(*mean));
    EXPECT_EQ(std::strtold(printedSd[0].c_str(), nullptr), roundedToTen(*sd));
  }
}

}  // namespace
}  // namespace mibo::test
