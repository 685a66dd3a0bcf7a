// The scripted host's page commands: what they do and what they print.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include <kivinput/headless/PageCommands.h>
#include "tests/designer/RecordingControl.h"

namespace kiv::designer {
namespace {

using ::testing::HasSubstr;
using testing_designer::RecordingControl;

class PageCommandsTest : public ::testing::Test {
 protected:
  PageCommandsTest() {
    for (auto* c : {one.get(), two.get()}) {
      for (const PageTransfer& t : CustomPageTransfers()) c->Set(std::u16string(t.property), u"");
      c->Set(u"MaxLength", Variant::Integer(0));
      c->Set(u"Dec", Variant::Integer(2));
      c->Set(u"AllowEmpty", Variant::Boolean(true));
      c->Set(u"AllowMsgBox", Variant::Boolean(false));
      c->Set(u"SelectWhenFocus", Variant::Boolean(false));
    }
  }

  std::string Run(std::string_view line) {
    std::ostringstream out;
    RunPageCommand(context, line, out);
    return out.str();
  }

  std::vector<std::string> log;
  std::shared_ptr<RecordingControl> one = std::make_shared<RecordingControl>("KivInput1", log);
  std::shared_ptr<RecordingControl> two = std::make_shared<RecordingControl>("KivInput2", log);
  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  HeadlessPropertyPageSite site;
  PropertyPageCustom page{site, locale};
  PageCommandContext context{site, page, [this](std::string_view name) -> DispatchRef {
                               if (name == "KivInput1") return one;
                               if (name == "KivInput2") return two;
                               Raise(ErrorCode::InvalidProcedureCall, "no control named " + std::string(name));
                             }};
};

TEST_F(PageCommandsTest, OpenSetCheckApplyAndShow) {
  EXPECT_EQ(Run("open KivInput1 KivInput2"), "page Custom on KivInput1, KivInput2: loaded from KivInput1; changed: True\n");
  EXPECT_EQ(Run("set txtMask = \"say \"\"hi\"\"\""), "txtMask = \"say \"\"hi\"\"\"; changed: True\n");
  EXPECT_EQ(Run("set txtMinNum=\"50\""), "txtMinNum = \"50\"; changed: True\n");
  EXPECT_EQ(Run("check chkAllowMsgBox"), "chkAllowMsgBox = 1; changed: True\n");
  EXPECT_EQ(Run("check chkAllowEmpty 0"), "chkAllowEmpty = 0; changed: True\n");
  EXPECT_EQ(Run("apply"),
            "  Mask = String \"say \"hi\"\"\n"
            "  MaxLength = Integer 0\n"
            "  AllowMsgBox = Boolean True\n"
            "  SelectWhenFocus = Boolean False\n"
            "  Dec = Integer 2\n"
            "  AllowEmpty = Boolean False\n"
            "  MaxDate = String \"\"\n"
            "  MinDate = String \"\"\n"
            "  MaxNum = String \"\"\n"
            "  MinNum = String \"50\"\n"
            "page applied; changed: False\n");
  EXPECT_EQ(one->Get(u"Mask"), Variant(u"say \"hi\""));
  EXPECT_EQ(one->Get(u"MinNum"), Variant(u"50"));
  EXPECT_EQ(one->Get(u"AllowMsgBox"), Variant::Boolean(true));
  EXPECT_EQ(one->Get(u"AllowEmpty"), Variant::Boolean(false));
  EXPECT_EQ(two->Get(u"AllowMsgBox"), Variant::Boolean(false));
  EXPECT_EQ(Run("show"),
            "page Custom; changed: False\n"
            "  txtMinNum = \"50\"\n"
            "  txtMaxNum = \"\"\n"
            "  txtMinDate = \"\"\n"
            "  txtMaxDate = \"\"\n"
            "  chkAllowEmpty = 0\n"
            "  txtDec = \"2\"\n"
            "  chkSelectWhenFocus = 0\n"
            "  chkAllowMsgBox = 1\n"
            "  txtMaxLength = \"0\"\n"
            "  txtMask = \"say \"\"hi\"\"\"\n");
}

TEST_F(PageCommandsTest, FailedApplyPrintsTheWritesBeforeItAndKeepsTheEdits) {
  Run("open KivInput1");
  Run("set txtMaxLength = \"\"");
  std::ostringstream out;
  EXPECT_THROW(RunPageCommand(context, "apply", out), PlatformError);
  EXPECT_EQ(out.str(), "  Mask = String \"\"\n");
  EXPECT_THAT(Run("show"), HasSubstr("changed: True"));
}

TEST_F(PageCommandsTest, BadCommandsSayWhatIsWrong) {
  struct Row {
    const char* line;
    const char* says;
  };
  const Row rows[] = {
      {"", "missing command"},
      {"close", "unknown command \"close\""},
      {"open", "at least one control"},
      {"open Nadie", "no control named Nadie"},
      {"set", "set needs a field"},
      {"set txtMask \"##\"", "expected = after the field"},
      {"set txtMask = ##", "must be in double quotes"},
      {"set txtMask = \"##", "no closing quote"},
      {"set txtMask = \"##\" extra", "unexpected \"extra\""},
      {"set txtNada = \"1\"", "no field named txtNada"},
      {"set chkAllowEmpty = \"1\"", "is a check box, not a text box"},
      {"check", "check needs a field"},
      {"check chkAllowEmpty 3", "must be 0, 1 or 2, not 3"},
      {"check txtMask", "is a text box, not a check box"},
      {"apply now", "unexpected \"now\" after apply"},
  };
  for (const Row& r : rows) {
    try {
      Run(r.line);
      ADD_FAILURE() << "accepted: " << r.line;
    } catch (const PlatformError& e) {
      EXPECT_THAT(e.what(), HasSubstr(r.says)) << r.line;
    }
  }
}

}  // namespace
}  // namespace kiv::designer
