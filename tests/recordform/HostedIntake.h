#pragma once
// The intake form (examples/forms/admision.json) hosted headless, with a
// record session over its fields in a real SQLite file of the test's own
// scratch folder (removed at the end), and a clerk's typing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/recordform/RecordSession.h>

namespace kiv::testing_recordform {

class HostedIntake : public ::testing::Test {
 protected:
  HostedIntake() {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    doc_ = persistence::ReadFormFile(std::filesystem::path(KIVINPUT_EXAMPLES_DIR) / "forms" / "admision.json");
    hosted_ = persistence::BuildForm(doc_, platform_);
  }
  ~HostedIntake() override {
    session_.reset();
    hosted_.reset();
    std::filesystem::remove_all(dir_);
  }

  void OpenSession() {
    std::vector<recordform::RecordField> fields;
    for (persistence::PlacedControl& c : hosted_->Controls()) {
      if (c.field != nullptr) fields.push_back({c.control->StoredName(), c.field.get()});
    }
    session_ = recordform::RecordSession::Open(Db(), *hosted_->Record(), std::move(fields));
  }
  std::string Db() const { return (dir_ / "admision.db").string(); }
  // The focus to the field `name`, then `typed` typed into it.
  void Enter(TextView name, TextView typed) {
    hosted_->Form().ToolkitMovedFocus(*hosted_->Find(name)->control);
    hosted_->Form().Type(typed);
  }

  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                               ("kivinput-recordform-" + std::to_string(getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  FixedLocaleProvider locale_{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock_{oleaut::DateSerial(2026, 12, 22)};
  Platform platform_{&locale_, &clock_};
  persistence::FormDocument doc_;  // the file as read
  std::unique_ptr<persistence::PlacedForm> hosted_;
  std::unique_ptr<recordform::RecordSession> session_;
};

}  // namespace kiv::testing_recordform
