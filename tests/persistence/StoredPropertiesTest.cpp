#include <gtest/gtest.h>

#include <string>

#include <kivinput/persistence/StoredProperties.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::persistence {
namespace {

// Every stored name finds its own row, as UTF-16 and as UTF-8: the lookup
// goes by the name's length, so a row missed there would be a property a
// form file could no longer hold.
TEST(StoredPropertiesTest, EveryStoredNameFindsItsOwnRow) {
  for (const StoredProperty& p : StoredProperties()) {
    EXPECT_EQ(FindStoredProperty(p.name), &p) << ToUtf8(p.name);
    EXPECT_EQ(FindStoredProperty(std::string_view(ToUtf8(p.name))), &p) << ToUtf8(p.name);
  }
}

TEST(StoredPropertiesTest, NamesThatAreNoStoredNameFindNothing) {
  struct Row {
    const char* what;
    std::u16string name;
  } const rows[] = {
      {"the empty name", u""},
      {"another case", u"text"},
      {"a stored name cut short", u"MaxLengt"},
      {"a stored name with one more letter", u"MaskX"},
      {"a name of a stored name's length (Dec)", u"Dex"},
      {"longer than any stored name", u"SelectWhenFocusSelectWhenFocus!!"},
      {"a character beyond Latin-1 whose low byte is a stored letter", u"\u0154ext"},  // 0x54 is 'T'
  };
  for (const Row& r : rows) {
    EXPECT_EQ(FindStoredProperty(TextView(r.name)), nullptr) << r.what;
    EXPECT_EQ(FindStoredProperty(std::string_view(ToUtf8(r.name))), nullptr) << r.what;
  }
  // UTF-8 of as many bytes as a stored name has characters, not ASCII.
  EXPECT_EQ(FindStoredProperty(std::string_view("T\xC3\xA9t")), nullptr);  // "Tét", 4 bytes like "Text"
}

TEST(StoredPropertiesTest, TheDefaultOfANameIsItsRowsDefault) {
  EXPECT_EQ(StoredDefault(u"Mask"), FindStoredProperty(TextView(u"Mask"))->defaultValue);
  EXPECT_EQ(StoredDefault(u"SelectWhenFocus"), FindStoredProperty(TextView(u"SelectWhenFocus"))->defaultValue);
  EXPECT_THROW(StoredDefault(u"Font"), std::logic_error);  // the ambient font: no fixed default
  EXPECT_THROW(StoredDefault(u"Nothing"), std::logic_error);
}

}  // namespace
}  // namespace kiv::persistence
