// A form saved and loaded again checks its entries as it did before saving.

#include <gtest/gtest.h>

#include <kivinput/persistence/ControlPersistence.h>
#include "FieldFixture.h"

namespace kiv {
namespace {

using testing::FieldOnForm;
using testing::PinnedPlatform;

// A host may give a number bound as a Boolean: it reads as the number -1 or 0,
// and must still be that bound after the form has been saved and loaded.
TEST(SavedBounds, ABooleanBoundIsTheSameNumberAfterLoading) {
  for (const char* locale : {"es_ES", "en_US"}) {
    SCOPED_TRACE(locale);
    PinnedPlatform pinned;
    pinned.locale.Set(RegionalSettings::ForLocale(locale));
    FieldOnForm saved(pinned.platform);
    saved.field->PutTypeInput(ccReal);
    saved.field->PutMinNum(Variant::Boolean(true));
    saved.field->PutMaxNum(Variant::Boolean(false));
    saved.field->PutMinNum(Variant::Boolean(true));
    ASSERT_EQ(saved.field->GetMinNum(), Variant::Double(-1));
    ASSERT_EQ(saved.field->GetMaxNum(), Variant::Double(0));

    MemoryPropertyBag bag = saved.Written();
    FieldOnForm loaded(pinned.platform);
    UserControl_ReadProperties(*loaded.field, bag);
    EXPECT_EQ(loaded.field->GetMinNum(), Variant::Double(-1));
    EXPECT_EQ(loaded.field->GetMaxNum(), Variant::Double(0));
  }
}

}  // namespace
}  // namespace kiv
