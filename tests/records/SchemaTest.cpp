// Names of tables and columns.
#include <gtest/gtest.h>

#include <kivinput/records/Schema.h>

namespace kiv::records {
namespace {

TEST(RecordNameTest, GoodAndRefusedNames) {
  struct Case {
    std::string name;
    const char* problem;  // a part of the reason; nullptr for a good name
  };
  const Case cases[] = {
      {"pacientes", nullptr},
      {"txtFecha_2", nullptr},
      {std::string(63, 'a'), nullptr},          // PostgreSQL keeps 63 bytes of a name
      {std::string(64, 'a'), "more than 63"},   // and would cut a longer one silently
      {"", "empty"},
      {"2fecha", "does not start with an ASCII letter"},
      {"_x", "does not start with an ASCII letter"},
      {"fecha de alta", "character 6"},
      {"a\"b", "character 2"},
      {"añ", "character 2"},
      {std::string("a\0b", 3), "character 2"},
      {"SQLite_master", "SQLite keeps"},
  };
  for (const Case& c : cases) {
    const std::string problem = RecordNameProblem(c.name);
    EXPECT_EQ(IsRecordName(c.name), c.problem == nullptr) << c.name;
    if (c.problem) {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
      if (!c.name.empty()) {
        EXPECT_EQ(problem.find(c.name), std::string::npos) << "the reason quotes the name";
      }
    } else {
      EXPECT_EQ(problem, "");
    }
  }
}

}  // namespace
}  // namespace kiv::records
