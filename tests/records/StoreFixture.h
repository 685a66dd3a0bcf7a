#pragma once
// Stores for the records tests: a SQLite file in a fresh folder, or a schema
// of its own on the throwaway PostgreSQL cluster that CTest starts for the
// tests (postgres-cluster.sh; its folder is in KIVINPUT_TEST_POSTGRES).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <kivinput/records/Store.h>

namespace kiv::records {
// Test names and messages say which store.
void PrintTo(StoreKind kind, std::ostream* os);
}  // namespace kiv::records

namespace kiv::records::testing {

// A URI of the shared test cluster, or the reason there is none.
struct ClusterUri {
  std::string uri;
  std::string skipped;
};
ClusterUri SharedCluster();

// libpq's URI of a cluster with a search path of one schema.
std::string WithSchema(const std::string& uri, const std::string& schema);

// Runs a statement on a server straight through libpq (set-up and checks
// the library does not offer); fails the test on an error.
void ServerExec(const std::string& uri, const std::string& sql);
// The first field of the first row of a query, straight through libpq.
std::string ServerQuery(const std::string& uri, const std::string& sql);

// The same through SQLite's own library on a file.
std::string FileQuery(const std::string& path, const std::string& sql);

// A place for one test's records: where to open stores on it.
class StorePlace {
 public:
  explicit StorePlace(StoreKind kind);
  ~StorePlace();
  StorePlace(const StorePlace&) = delete;
  StorePlace& operator=(const StorePlace&) = delete;

  // Empty when the kind's server is missing (then Skipped() says why).
  const std::string& Where() const { return where_; }
  const std::string& Skipped() const { return skipped_; }
  const std::string& Folder() const { return folder_; }
  std::unique_ptr<Store> Open(const StoreOptions& options = {}) const { return OpenStore(where_, options); }
  // Runs a statement straight through the client library (set-up and checks
  // the library does not offer) and gives the first field of its first row.
  std::string Query(const std::string& sql) const;

 private:
  StoreKind kind_;
  std::string folder_;
  std::string where_;
  std::string skipped_;
  std::string serverUri_;
  std::string schema_;
};

// Tests run once for each kind of store.
class StoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override;
  std::unique_ptr<StorePlace> place_;
  std::unique_ptr<Store> store_;
};

std::string KindName(const ::testing::TestParamInfo<StoreKind>& info);

// The kind of the RecordsError `work` throws (nullopt when it throws none),
// its message in `message`.
template <class Work>
std::optional<ErrorKind> ErrorOf(Work&& work, std::string* message = nullptr) {
  try {
    work();
  } catch (const RecordsError& e) {
    if (message) *message = e.what();
    return e.kind();
  }
  return std::nullopt;
}

// A clinic's intake: a column of every type.
inline const TableSchema kIntake{"pacientes",
                                 {{"txtNombre", ColumnType::Text},
                                  {"txtEdad", ColumnType::Integer},
                                  {"txtPeso", ColumnType::Real},
                                  {"txtFecha", ColumnType::Date},
                                  {"txtHora", ColumnType::Time}}};

// A new empty folder under `under`, by default the system's temporary folder.
std::string MakeTempFolder(const std::string& under = "");
void RemoveFolder(const std::string& folder);

// Runs kivinput-records with `arguments` (a shell's words); its exit
// status, what it wrote to both outputs in `out`.
int RunProgram(const std::string& arguments, std::string& out);

// The path of postgres-cluster.sh.
std::string ClusterScript();

}  // namespace kiv::records::testing

#define KIV_INSTANTIATE_FOR_STORES(Suite)                                                                  \
  INSTANTIATE_TEST_SUITE_P(Stores, Suite,                                                                  \
                           ::testing::Values(::kiv::records::StoreKind::SQLite,                            \
                                             ::kiv::records::StoreKind::PostgreSQL),                       \
                           ::kiv::records::testing::KindName)
