// What of a field's notices changes its form file: with records, what the
// clerk types, submits, browses, deletes and clears belongs to the store (a
// real SQLite file) and leaves the form file as it was; a change of a field's
// settings still changes it; without records every edit does.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/recordform/FormChanges.h>
#include <kivinput/recordform/RecordSession.h>
#include "recordform/HostedIntake.h"

namespace kiv {
namespace {

using persistence::PlacedControl;
using recordform::ChangesFormFile;
using recordform::FieldNotice;
using recordform::RecordMove;
using recordform::RecordOutcome;

TEST(ChangesFormFileTest, TheEntryIsTheFormsOnlyWithoutRecords) {
  const struct {
    FieldNotice notice;
    const char16_t* property;
    bool withoutRecords;  // changes the file while no records are kept
    bool withRecords;     // ... while a session keeps them
  } cases[] = {
      {FieldNotice::Edited, u"", true, false},  // typing, a paste, a cut, an undo
      {FieldNotice::Announced, u"Text", true, false},
      {FieldNotice::Announced, u"text", true, false},  // names are the control's, letter case aside
      {FieldNotice::Announced, u"SelText", true, false},  // replaces the selected part of the entry
      {FieldNotice::Announced, u"SelStart", false, false},
      {FieldNotice::Announced, u"SelLength", false, false},
      {FieldNotice::Announced, u"MaxLength", true, true},  // a setting the file keeps
      {FieldNotice::Announced, u"TypeInput", true, true},
      {FieldNotice::Announced, u"Mask", true, true},
      {FieldNotice::Announced, u"Texts", true, true},  // not "Text": no prefix match
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChangesFormFile(c.notice, c.property, false), c.withoutRecords) << ToUtf8(c.property);
    EXPECT_EQ(ChangesFormFile(c.notice, c.property, true), c.withRecords) << ToUtf8(c.property);
  }
}

// The intake form hosted headless, each field's notices counted from a mark
// on, as a runner would judge them.
class FormFileChangesTest : public testing_recordform::HostedIntake {
 protected:
  void Mark() {
    seenEvents_.clear();
    seenNotices_.clear();
    for (PlacedControl& c : hosted_->Controls()) {
      if (c.slot == nullptr) continue;
      seenEvents_.push_back(c.slot->Events().size());
      seenNotices_.push_back(c.slot->Notifications().size());
    }
  }
  struct Since {
    std::size_t notices = 0;     // every Change event and announcement since the mark
    std::size_t changing = 0;    // those that change the form file
    std::string first;           // the first that does, for the message
  };
  Since NoticesSinceMark(bool recordsKept) {
    Since s;
    std::size_t i = 0;
    for (PlacedControl& c : hosted_->Controls()) {
      if (c.slot == nullptr) continue;
      const auto judge = [&](FieldNotice notice, const Text& property) {
        ++s.notices;
        if (!ChangesFormFile(notice, property, recordsKept)) return;
        if (s.changing++ == 0) s.first = ToUtf8(c.control->StoredName()) + " " + ToUtf8(property);
      };
      for (std::size_t e = seenEvents_.at(i); e < c.slot->Events().size(); ++e) {
        if (c.slot->Events()[e].event == HostEvent::Change) judge(FieldNotice::Edited, u"(Change)");
      }
      for (std::size_t n = seenNotices_.at(i); n < c.slot->Notifications().size(); ++n) {
        judge(FieldNotice::Announced, c.slot->Notifications()[n]);
      }
      ++i;
    }
    return s;
  }

  std::vector<std::size_t> seenEvents_, seenNotices_;
};

// A clerk's whole round on a form whose entries go to a SQLite file: every
// notice the fields send on the way leaves the form file unchanged, and the
// same notices would have changed it without records.
TEST_F(FormFileChangesTest, TypingSubmittingBrowsingDeletingAndClearingLeaveTheFormFileAsItWas) {
  OpenSession();
  Mark();
  const struct {
    const char* step;
    std::function<void()> run;
  } steps[] = {
      {"typing with a mistake, corrected",
       [&] {
         Enter(u"txtNombre", u"maría garcíax");
         hosted_->Form().PressKey(vk::Back, 0, u'\b');
         Enter(u"txtNacimiento", u"12031985");
         Enter(u"txtVisita", u"15122026");
         Enter(u"txtImporte", u"125,50");
       }},
      {"a submit that stores and clears the form",
       [&] { EXPECT_EQ(session_->Submit().kind, RecordOutcome::Stored); }},
      {"a second record", [&] {
         Enter(u"txtNombre", u"luis pérez");
         EXPECT_EQ(session_->Submit().kind, RecordOutcome::Stored);
       }},
      {"browsing back to the first",
       [&] {
         EXPECT_EQ(session_->Move(RecordMove::Last).kind, RecordOutcome::Shown);
         EXPECT_EQ(session_->Move(RecordMove::Previous).kind, RecordOutcome::Shown);
         EXPECT_EQ(hosted_->Find(u"txtNombre")->field->GetText(), u"MARÍA GARCÍA");
       }},
      {"a change of the shown record, stored",
       [&] {
         Enter(u"txtImporte", u"");
         hosted_->Find(u"txtImporte")->field->PutText(u"80,25");
         EXPECT_EQ(session_->Submit().kind, RecordOutcome::Updated);
       }},
      {"a delete that shows the next record",
       [&] { EXPECT_EQ(session_->Delete([](const Text&) { return true; }).kind, RecordOutcome::Deleted); }},
      {"a new empty record", [&] { EXPECT_EQ(session_->Move(RecordMove::New).kind, RecordOutcome::Shown); }},
  };
  for (const auto& s : steps) {
    Mark();
    s.run();
    const Since withRecords = NoticesSinceMark(true);
    EXPECT_EQ(withRecords.changing, 0u) << s.step << ": " << withRecords.first;
    // The step did tell the fields' host something: without records the
    // same notices are a change of the file.
    EXPECT_GT(NoticesSinceMark(false).changing, 0u) << s.step << " sent no notice that a form without records keeps";
  }
  auto store = records::OpenStore(Db());
  EXPECT_EQ(store->Count("admision"), 1) << "two stored, one deleted";

  // A setting of a field is the form's own, records or not.
  Mark();
  hosted_->Find(u"txtNombre")->field->PutMaxLength(20);
  const Since setting = NoticesSinceMark(true);
  EXPECT_EQ(setting.changing, 1u) << setting.first;
}

}  // namespace
}  // namespace kiv
