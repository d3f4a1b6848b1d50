// MISCSTAT's report on any data: the first byte chooses the analysis and the values per row,
// the rest is the data file. Either the data are refused with a problem that names a line
// of the file, or the report is written: every line at most 80 columns, no control
// character but the form feed of a page break, and no "nan" or "inf" anywhere.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Report.h"
#include "formats/ByteSink.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"
#include "formats/ReportWriter.h"
#include "formats/TextColumns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mibo;
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  miscstat::Request request;
  request.analysis = static_cast<miscstat::Analysis>(1 + choice % 5);
  request.dataName = "FUZZ.DAT";
  request.layout.values = 1 + (choice / 5) % 4;
  for (int column = 1; column <= request.layout.values; ++column) {
    request.columns.push_back(column);
  }
  if (request.analysis == miscstat::Analysis::pairedTest && request.columns.size() % 2 != 0) {
    request.columns.pop_back();
    if (request.columns.empty()) request.columns = {1, 1};
  }
  if (request.analysis == miscstat::Analysis::groupTest) {
    request.groupColumn = 1;
    request.groups[0] = {"1", 1};
    request.groups[1] = {"2", 2};
    if (request.columns.size() > 1) request.columns.erase(request.columns.begin());
  }
  if (choice & 0x80) request.layout.missing.push_back({1, -10, 10});

  formats::StringLineSource source(text, request.dataName);
  formats::StringSink sink;
  formats::ReportWriter report(sink);
  try {
    miscstat::writeReport(request, {"Fuzz", "01-01-2027", "00:00:00", "FUZZ.DAT"}, source, report);
  } catch (const formats::FormatError& error) {
    fuzz::require(error.problem().file == "FUZZ.DAT", "a problem names the data file");
    return 0;
  }
  const std::string& out = sink.text();
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = out.find("\r\n", at);
    fuzz::require(end != std::string::npos, "every line ends in CR LF");
    const std::string_view line(out.data() + at, end - at);
    fuzz::require(formats::columnsOf(line) <= 80, "no line over 80 columns");
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      fuzz::require(byte >= 0x20 || (byte == '\f' && line.size() == 1), "no control character");
    }
    at = end + 2;
  }
  for (const char* word : {"nan", "inf", "NAN", "INF"}) {
    fuzz::require(out.find(word) == std::string::npos, "no nan or inf printed");
  }
  return 0;
}
