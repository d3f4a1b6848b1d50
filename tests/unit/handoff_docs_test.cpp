#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace mibo {
namespace {

std::string sourceFile(const std::string& name) {
  std::ifstream in(std::string(MIBO_SOURCE_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The examples shown to authors of package programs are the files that are built and run.
TEST(HandOffDocs, ShowTheExampleProgramsAsTheyAre) {
  const std::string page = sourceFile("docs/handoff.md");
  for (const char* example :
       {"docs/examples/package_program.cpp", "docs/examples/package_program.py"}) {
    const std::string code = sourceFile(example);
    ASSERT_FALSE(code.empty()) << example;
    EXPECT_NE(page.find("\n" + code + "```\n"), std::string::npos) << example;
  }
}

}  // namespace
}  // namespace mibo
