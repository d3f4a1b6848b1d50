/*
 * Turns a reference case's figures into the table layout the counting code takes, and reads a
 * whole file into memory for tests to count from.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "CrossLayout.h"
#include "ReferenceFixture.h"

namespace mibo::test {

inline std::string readText(const std::string& path) {
  // Binary mode keeps each CR LF as it stands, so byte offsets match the file.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline int whole(const ReferenceFigures& f, std::string_view key) {
  // The figure must be present, as an empty optional is dereferenced here unchecked.
  return static_cast<int>(*referenceFigure(f, key));
}

// The table a reference case asks for, as its figures name it.
inline conting::CrossLayout layoutOf(const ReferenceFigures& f) {
  conting::CrossLayout layout;
  layout.values = whole(f, "input.values_per_row");
  layout.row = {whole(f, "input.row.column"), whole(f, "input.row.low"),
                whole(f, "input.row.high")};
  layout.column = {whole(f, "input.col.column"), whole(f, "input.col.low"),
                   whole(f, "input.col.high")};
  // Columns are numbered from 1, so 0 stands for a table without layers.
  if (whole(f, "input.layer.column") != 0) {
    layout.layer = conting::CrossVariable{
        whole(f, "input.layer.column"), whole(f, "input.layer.low"), whole(f, "input.layer.high")};
  }
  return layout;
}

}  // namespace mibo::test
