// Saving a hosted form and loading it back; a failed save leaves the old file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/persistence/FormFileError.h>
#include "persistence/FieldFixture.h"

namespace kiv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using persistence::FormFileError;
using persistence::PlacedControl;
using persistence::PlacedForm;
using persistence::LoadForm;
using persistence::SaveForm;
using testing::PinnedPlatform;

std::string Contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class FormStorageTest : public ::testing::Test {
 protected:
  FormStorageTest() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~FormStorageTest() override { std::filesystem::remove_all(dir); }

  // A form with a configured field, a new one and a button.
  std::unique_ptr<PlacedForm> SampleForm() {
    auto form = std::make_unique<PlacedForm>(pinned.platform, u"Alta de cliente");
    PlacedControl& code = form->AddKivInput(u"txtCodigo", u"", 120, 120);
    code.field->PutTypeInput(ccInteger);
    code.field->PutMaxNum(Variant::Integer(9999));
    code.field->PutMinNum(Variant(u""));
    code.field->PutText(u"42");
    form->SetSize(code, 2000, 315);
    form->AddKivInput(u"txtNotas", u"libre", 120, 540);
    form->AddButton(u"cmdAceptar", u"canfocus", 120, 960, 1215, 375);
    return form;
  }

  // A file that a failed save must leave as it is.
  std::filesystem::path OldFile() {
    const auto file = dir / "form.json";
    std::ofstream(file) << "old contents\n";
    return file;
  }

  PinnedPlatform pinned;
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (std::string("kivinput-storage-") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(FormStorageTest, ASavedFormLoadsWithTheSameControlsAndSettings) {
  const auto saved = SampleForm();
  const auto file = dir / "form.json";
  SaveForm(*saved, file);
  const auto loaded = LoadForm(file, pinned.platform);

  EXPECT_EQ(loaded->Caption(), u"Alta de cliente");
  ASSERT_EQ(loaded->Controls().size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    const PlacedControl& a = saved->Controls()[i];
    const PlacedControl& b = loaded->Controls()[i];
    EXPECT_EQ(b.className, a.className);
    EXPECT_EQ(b.control->StoredName(), a.control->StoredName());
    EXPECT_EQ(b.control->StoredTag(), a.control->StoredTag());
    EXPECT_EQ(std::make_tuple(b.left, b.top, b.width, b.height), std::make_tuple(a.left, a.top, a.width, a.height));
  }
  KivInput& code = *loaded->Controls()[0].field;
  EXPECT_EQ(code.GetTypeInput(), ccInteger);
  EXPECT_EQ(code.GetMaxNum(), Variant::Integer(9999));
  EXPECT_EQ(code.GetMinNum(), Variant(u"")) << "no lower bound, not the default 0";
  EXPECT_EQ(code.GetText(), u"42");
  // Once loaded, the bounds are texts; from then on a save and a load change
  // nothing.
  const auto again = dir / "again.json";
  SaveForm(*loaded, again);
  const auto third = dir / "third.json";
  SaveForm(*LoadForm(again, pinned.platform), third);
  EXPECT_EQ(Contents(third), Contents(again));
}

TEST_F(FormStorageTest, ANewFieldRunsItsCreationDefaultsAndALoadedOneItsSavedSettings) {
  const auto form = SampleForm();
  const PlacedControl& fresh = form->Controls()[1];
  EXPECT_EQ(fresh.field->GetDec(), 2);
  EXPECT_EQ(fresh.field->GetMask(), u"") << "the box keeps the mask it was created with";
  EXPECT_TRUE(fresh.slot->Notifications().empty());

  const auto file = dir / "form.json";
  SaveForm(*form, file);
  const auto loaded = LoadForm(file, pinned.platform);
  EXPECT_THAT(loaded->Controls()[1].slot->Notifications(), ElementsAre(u"Text", u"Font"));
}

TEST_F(FormStorageTest, AHostSeesWhatLoadingDoesThroughHandlersAttachedBeforeTheRead) {
  const auto form = SampleForm();
  // A selection is saved with the text: loading puts the selected text back
  // in place (a change of the box's text) and then the whole text again.
  KivInput& notes = *form->Controls()[1].field;
  notes.PutText(u"hola");
  notes.PutSelStart(1);
  notes.PutSelLength(2);
  const auto file = dir / "form.json";
  SaveForm(*form, file);

  std::vector<std::string> transcript;
  persistence::LoadOptions options;
  options.beforeRead = [&](PlacedControl& c) {
    const std::string name = ToUtf8(c.control->StoredName());
    transcript.push_back("place " + name + (c.slot->Notifications().empty() ? "" : " (already notified)"));
    c.slot->onChange = [&transcript, name] { transcript.push_back("event " + name + " Change"); };
  };
  const auto loaded = LoadForm(file, pinned.platform, options);
  EXPECT_THAT(transcript, ElementsAre("place txtCodigo", "place txtNotas", "event txtNotas Change",
                                      "event txtNotas Change"));
  EXPECT_EQ(loaded->Controls()[1].field->GetText(), u"hola");
  EXPECT_THAT(loaded->Controls()[1].slot->Notifications(), ElementsAre(u"Text", u"Font"));
}

TEST_F(FormStorageTest, SavingIntoAMissingFolderFailsClearly) {
  const auto form = SampleForm();
  const auto file = dir / "missing" / "form.json";
  try {
    SaveForm(*form, file);
    FAIL() << "saved";
  } catch (const FormFileError& e) {
    EXPECT_EQ(e.code(), ErrorCode::FileNotFound);
    EXPECT_THAT(e.what(), HasSubstr(file.string()));
    EXPECT_THAT(e.what(), HasSubstr("cannot create a new file"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// Files may not grow beyond a few bytes while this lives: a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(FormStorageTest, AFullDiskDuringASaveLeavesTheOldFileWhole) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "Node's file system has no file size limit: no full disk to write to";
#endif
  const auto form = SampleForm();
  const auto file = OldFile();
  {
    FileSizeLimit full(512);
    try {
      SaveForm(*form, file);
      FAIL() << "saved";
    } catch (const FormFileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(file.string()));
      EXPECT_THAT(e.what(), HasSubstr("cannot write the new contents"));
    }
  }
  EXPECT_EQ(Contents(file), "old contents\n");
  EXPECT_THAT(FilesIn(dir), ElementsAre("form.json")) << "the new file is removed";
}

TEST_F(FormStorageTest, AValueNoFileCanHoldFailsTheSaveAndNamesIt) {
  const auto form = SampleForm();
  // The box refuses a lone surrogate in its text; the extender's tag takes any.
  form->Controls()[1].control->SetTag(Text(1, char16_t{0xD800}));
  const auto file = OldFile();
  try {
    SaveForm(*form, file);
    FAIL() << "saved";
  } catch (const FormFileError& e) {
    EXPECT_THAT(e.what(), HasSubstr("control \"txtNotas\""));
    EXPECT_THAT(e.what(), HasSubstr("lone surrogate"));
  }
  EXPECT_EQ(Contents(file), "old contents\n");
  EXPECT_THAT(FilesIn(dir), ElementsAre("form.json"));
}

TEST_F(FormStorageTest, AFieldThatFailsWhileSavingFailsTheSaveAndNamesTheProperty) {
  const auto form = SampleForm();
  form->Controls()[1].slot->FailService(Service::Ambient, true);  // the default of "Font"
  const auto file = OldFile();
  try {
    SaveForm(*form, file);
    FAIL() << "saved";
  } catch (const FormFileError& e) {
    EXPECT_EQ(e.code(), ErrorCode::AutomationError);
    EXPECT_THAT(e.what(), HasSubstr("control \"txtNotas\", property \"Font\""));
  }
  EXPECT_EQ(Contents(file), "old contents\n");
}

TEST_F(FormStorageTest, ASaveReplacesTheFileAndKeepsItsPermissions) {
  const auto form = SampleForm();
  const auto file = OldFile();
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  SaveForm(*form, file);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640U);
  EXPECT_THAT(Contents(file), HasSubstr("\"format\": \"kivinput-form\""));
  EXPECT_THAT(FilesIn(dir), ElementsAre("form.json"));
}

}  // namespace
}  // namespace kiv
