// A SQLite records file opened only to be read (StoreOptions::readOnly, and
// kivinput-records, which reads so): a file the user cannot write, in a
// folder that cannot be written, is listed and exported as it stands, and
// nothing is created beside it or changed in it; a copy that cannot be read
// so is refused, saying why.
//
// The files and folders are made read-only (0444, 0555). Under root that
// stops nothing, so every case also holds what no permission can fake: the
// folder holds the same files afterwards, each with the same bytes and time
// of change. A store that made its log files, or wrote into the file, fails
// that as root too.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "StoreFixture.h"

namespace kiv::records {
namespace {

namespace fs = std::filesystem;
using testing::ErrorOf;
using testing::kIntake;
using testing::RunProgram;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of a folder with its bytes and its time of change.
struct FolderState {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  bool operator==(const FolderState&) const = default;
};
FolderState StateOf(const fs::path& folder) {
  FolderState state;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    state.files[e.path().filename().string()] = {ReadAll(e.path()), e.last_write_time()};
  }
  return state;
}
std::ostream& operator<<(std::ostream& os, const FolderState& state) {
  for (const auto& [name, file] : state.files) os << name << " (" << file.first.size() << " bytes) ";
  return os;
}

// The folder and its files read-only while it lives; writable again after,
// so that the test's folder can be removed.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) {
    for (const fs::directory_entry& e : fs::directory_iterator(folder_)) chmod(e.path().c_str(), 0444);
    chmod(folder_.c_str(), 0555);
  }
  ~ReadOnlyFolder() {
    chmod(folder_.c_str(), 0755);
    for (const fs::directory_entry& e : fs::directory_iterator(folder_)) chmod(e.path().c_str(), 0644);
  }

 private:
  fs::path folder_;
};

StoreOptions Reading() {
  StoreOptions options;
  options.readOnly = true;
  return options;
}

class ReadOnlyFileTest : public ::testing::Test {
 protected:
  ReadOnlyFileTest() {
    // Two records, and the store closed: everything in the file, no log.
    auto store = place_.Open();
    store->EnsureTable(kIntake);
    store->Insert("pacientes", {{"txtNombre", Variant(u"ANA")}, {"txtEdad", Variant::Integer(41)}});
    store->Insert("pacientes", {{"txtNombre", Variant(u"EVA")}, {"txtPeso", Variant(u"62.5")}});
  }
  ~ReadOnlyFileTest() override {
    for (const std::string& f : copies_) testing::RemoveFolder(f);
  }
  // The store's files, copied while `open` holds it with records in its log.
  fs::path CopyInUse(Store& open, std::initializer_list<const char*> suffixes) {
    open.Insert("pacientes", {{"txtNombre", Variant(u"LUZ")}});  // in the log only
    const fs::path folder = copies_.emplace_back(testing::MakeTempFolder());
    for (const char* suffix : suffixes) fs::copy_file(place_.Where() + suffix, folder / ("records.db" + std::string(suffix)));
    return folder / "records.db";
  }
  static std::vector<std::string> Names(Store& store) {
    std::vector<std::string> names;
    for (const Record& r : store.FetchAll("pacientes")) names.push_back(ToUtf8(r.values.at(0).value.AsString()));
    return names;
  }

  testing::StorePlace place_{StoreKind::SQLite};
  std::vector<std::string> copies_;
};

TEST_F(ReadOnlyFileTest, AClosedStoreInAFolderThatCannotBeWrittenIsReadAsItStands) {
  const FolderState before = StateOf(place_.Folder());
  ASSERT_EQ(before.files.size(), 1u) << "a closed store leaves no log: " << before;
  {
    const ReadOnlyFolder locked(place_.Folder());
    auto store = place_.Open(Reading());
    EXPECT_EQ(store->Tables(), std::vector<std::string>{"pacientes"});
    EXPECT_EQ(store->Describe("pacientes").columns.size(), kIntake.columns.size());
    EXPECT_EQ(Names(*store), (std::vector<std::string>{"ANA", "EVA"}));
    std::string message;
    EXPECT_TRUE(ErrorOf([&] { store->Insert("pacientes", {{"txtNombre", Variant(u"X")}}); }, &message))
        << "a write through a reader fails, never silently";
    EXPECT_NE(message.find(place_.Where()), std::string::npos) << message;
  }
  EXPECT_EQ(StateOf(place_.Folder()), before);
}

TEST_F(ReadOnlyFileTest, AStoreInUseIsReadWithWhatItsWritersHaveCommitted) {
  auto writer = place_.Open();
  writer->Insert("pacientes", {{"txtNombre", Variant(u"LUZ")}});  // in the log, not yet in the file
  const std::string file = ReadAll(place_.Where());
  auto reader = place_.Open(Reading());
  EXPECT_EQ(Names(*reader), (std::vector<std::string>{"ANA", "EVA", "LUZ"}));
  writer->Insert("pacientes", {{"txtNombre", Variant(u"SOL")}});
  EXPECT_EQ(Names(*reader), (std::vector<std::string>{"ANA", "EVA", "LUZ", "SOL"}));
  EXPECT_EQ(ReadAll(place_.Where()), file) << "the reader wrote nothing into the file";
}

TEST_F(ReadOnlyFileTest, ACopyWithItsLogAndTheLogsIndexIsReadWithTheLoggedRecords) {
  auto writer = place_.Open();
  const fs::path copy = CopyInUse(*writer, {"", "-wal", "-shm"});
  const FolderState before = StateOf(copy.parent_path());
  {
    const ReadOnlyFolder locked(copy.parent_path());
    auto store = OpenStore(copy.string(), Reading());
    EXPECT_EQ(Names(*store), (std::vector<std::string>{"ANA", "EVA", "LUZ"}));
  }
  EXPECT_EQ(StateOf(copy.parent_path()), before);
}

// Reading the log needs its index, which SQLite would make beside the file:
// refused before anything is made, writable folder or not.
TEST_F(ReadOnlyFileTest, ACopyWithRecordsInItsLogButNoIndexIsRefusedSayingWhy) {
  auto writer = place_.Open();
  const fs::path copy = CopyInUse(*writer, {"", "-wal"});
  const FolderState before = StateOf(copy.parent_path());
  for (const bool locked : {false, true}) {
    std::optional<ReadOnlyFolder> lock;
    if (locked) lock.emplace(copy.parent_path());
    std::string message;
    EXPECT_EQ(ErrorOf([&] { OpenStore(copy.string(), Reading()); }, &message), ErrorKind::Storage);
    for (const std::string& named : {"\"" + copy.string() + "\"", copy.string() + "-wal\"", copy.string() + "-shm\""}) {
      EXPECT_NE(message.find(named), std::string::npos) << named << " in: " << message;
    }
    EXPECT_NE(message.find("missing"), std::string::npos) << message;
    EXPECT_EQ(StateOf(copy.parent_path()), before) << (locked ? "read-only folder" : "writable folder");
  }
}

TEST_F(ReadOnlyFileTest, TheProgramListsAndExportsAFileItCannotWrite) {
  if (std::string(KIVINPUT_RECORDS_PROGRAM).empty()) GTEST_SKIP() << "kivinput-records is not built";
  const std::string out = testing::MakeTempFolder();
  copies_.push_back(out);
  const FolderState before = StateOf(place_.Folder());
  const ReadOnlyFolder locked(place_.Folder());
  const std::string db = "--db '" + place_.Where() + "' ";
  const struct {
    std::string command;
    const char* says;
  } cases[] = {
      {"tables", "pacientes\n"},
      {"list pacientes", "2 records in table \"pacientes\""},
      {"export pacientes", ",ANA,41,,,\r\n"},
      {"export pacientes --output '" + out + "/p.csv'", "2 records of table \"pacientes\" written to"},
  };
  for (const auto& c : cases) {
    std::string said;
    EXPECT_EQ(RunProgram(db + c.command, said), 0) << c.command << "\n" << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << c.command << "\n" << said;
    EXPECT_EQ(StateOf(place_.Folder()), before) << c.command;
  }
  EXPECT_NE(ReadAll(out + "/p.csv").find(",EVA,,62.5,,\r\n"), std::string::npos);
}

// A file kept with a rollback journal (a copy made with SQLite's own tools
// may be one) is read as it is, never turned into a logged one: its bytes
// stay, even where the permissions would let a writer change them (as root).
TEST_F(ReadOnlyFileTest, AFileWithoutAWriteAheadLogIsReadWithoutTurningItIntoOne) {
  ASSERT_EQ(place_.Query("PRAGMA journal_mode = DELETE"), "delete");
  const FolderState before = StateOf(place_.Folder());
  EXPECT_EQ(Names(*place_.Open(Reading())), (std::vector<std::string>{"ANA", "EVA"}));
  EXPECT_EQ(StateOf(place_.Folder()), before);
  if (std::string(KIVINPUT_RECORDS_PROGRAM).empty()) GTEST_SKIP() << "kivinput-records is not built";
  std::string said;
  EXPECT_EQ(RunProgram("--db '" + place_.Where() + "' export pacientes", said), 0) << said;
  EXPECT_NE(said.find(",EVA,,62.5,,\r\n"), std::string::npos) << said;
  EXPECT_EQ(StateOf(place_.Folder()), before);
  EXPECT_EQ(place_.Query("PRAGMA journal_mode"), "delete");
}

TEST_F(ReadOnlyFileTest, TheProgramRefusesACopyItCannotReadAndSaysWhy) {
  if (std::string(KIVINPUT_RECORDS_PROGRAM).empty()) GTEST_SKIP() << "kivinput-records is not built";
  auto writer = place_.Open();
  const fs::path copy = CopyInUse(*writer, {"", "-wal"});
  const FolderState before = StateOf(copy.parent_path());
  std::string said;
  EXPECT_EQ(RunProgram("--db '" + copy.string() + "' list pacientes", said), 1) << said;
  EXPECT_NE(said.find("kivinput-records: cannot read the records file \"" + copy.string() + "\" without changing it"),
            std::string::npos)
      << said;
  EXPECT_EQ(StateOf(copy.parent_path()), before);
}

}  // namespace
}  // namespace kiv::records
