// Typed values through a store: what goes in comes back, digit for digit,
// and what a column cannot hold is refused with nothing stored.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <kivinput/platform/oleaut/Conversions.h>
#include "StoreFixture.h"

namespace kiv::records {
namespace {

using testing::ErrorOf;
using testing::StoreTest;

const TableSchema kAll{"valores",
                       {{"texto", ColumnType::Text},
                        {"entero", ColumnType::Integer},
                        {"real", ColumnType::Real},
                        {"fecha", ColumnType::Date},
                        {"hora", ColumnType::Time}}};

double TimeOfDay(int h, int m, int s) { return (h * 3600 + m * 60 + s) / 86400.0; }

struct RoundTrip {
  const char* column;
  Variant in;
  Variant out;  // as Fetch gives it back with exact reals
};

TEST_P(StoreTest, TypedValuesComeBackAsTheyWent) {
  store_->EnsureTable(kAll);
  const RoundTrip cases[] = {
      {"texto", Variant(u"O'Brien dijo \"hola\"; --"), Variant(u"O'Brien dijo \"hola\"; --")},
      {"texto", Variant(u"ñandú € \U0001F600"), Variant(u"ñandú € \U0001F600")},  // beyond the BMP: a surrogate pair
      {"texto", Variant(u"line\r\nbreak\ttab"), Variant(u"line\r\nbreak\ttab")},
      {"texto", Variant(u""), Variant(u"")},  // an empty text is not NULL
      {"entero", Variant::Integer(-32768), Variant::Integer(-32768)},
      {"entero", Variant::Integer(32767), Variant::Integer(32767)},
      {"entero", Variant::Long(32768), Variant::Long(32768)},  // the first number beyond 16 bits
      {"entero", Variant::Long(std::numeric_limits<std::int32_t>::min()), Variant::Long(std::numeric_limits<std::int32_t>::min())},
      {"entero", Variant::Long(std::numeric_limits<std::int32_t>::max()), Variant::Long(std::numeric_limits<std::int32_t>::max())},
      {"entero", Variant::Long(12), Variant::Integer(12)},  // a Long that fits 16 bits reads as the field's Integer
      {"real", Variant(u"0.1"), Variant(u"0.1")},
      {"real", Variant::Double(0.1), Variant(u"0.1")},  // not 0.1000000000000000055511151231257827
      {"real", Variant(u"12345678901234.5678"), Variant(u"12345678901234.5678")},  // 18 digits: no double holds them
      {"real", Variant(u"-0.000000000000000000000000000001"), Variant(u"-0.000000000000000000000000000001")},
      {"real", Variant(u"61.50"), Variant(u"61.50")},  // the trailing zero as written
      {"real", Variant(u"0.10"), Variant(u"0.10")},
      {"real", Variant(u"-3.0"), Variant(u"-3.0")},
      {"real", Variant(u"-0.00"), Variant(u"0.00")},  // zero has no sign, in either store
      {"real", Variant(u"1.50E1"), Variant(u"15.0")},  // the exponent moves the point and takes a digit of the scale
      {"real", Variant(u"1E+20"), Variant(u"100000000000000000000")},
      {"real", Variant::Integer(7), Variant(u"7")},
      {"fecha", Variant::Date(oleaut::DateSerial(1998, 2, 20)), Variant::Date(oleaut::DateSerial(1998, 2, 20))},
      {"fecha", Variant::Date(oleaut::DateSerial(100, 1, 1)), Variant::Date(oleaut::DateSerial(100, 1, 1))},  // first day of the range
      {"fecha", Variant::Date(oleaut::DateSerial(9999, 12, 31)), Variant::Date(oleaut::DateSerial(9999, 12, 31))},
      {"fecha", Variant::Date(oleaut::DateSerial(2024, 2, 29)), Variant::Date(oleaut::DateSerial(2024, 2, 29))},
      {"hora", Variant::Date(0.0), Variant::Date(0.0)},
      {"hora", Variant::Date(TimeOfDay(23, 59, 59)), Variant::Date(TimeOfDay(23, 59, 59))},  // the last second of a day
      {"hora", Variant::Date(TimeOfDay(14, 30, 0)), Variant::Date(TimeOfDay(14, 30, 0))},
  };
  for (const RoundTrip& c : cases) {
    // Stored by an insert, and by an update of an empty record.
    const Key inserted = store_->Insert("valores", {{c.column, c.in}});
    const Key updated = store_->Insert("valores", {});
    store_->Update("valores", updated, {{c.column, c.in}});
    for (Key key : {inserted, updated}) {
      const Record back = store_->Fetch("valores", key);
      for (const Value& v : back.values) {
        if (v.column == c.column) {
          EXPECT_EQ(v.value, c.out) << c.column << ": " << Describe(c.in) << (key == updated ? " (updated)" : "");
        } else {
          EXPECT_TRUE(v.value.IsEmpty()) << v.column << " was left out and reads " << Describe(v.value);
        }
      }
    }
  }
}

TEST_P(StoreTest, EmptyEntriesAreNullAndReadBackEmpty) {
  store_->EnsureTable(kAll);
  Values empties;
  for (const Column& c : kAll.columns) empties.push_back({c.name, c.name == "real" ? Variant::Null() : Variant()});
  const Record back = store_->Fetch("valores", store_->Insert("valores", empties));
  ASSERT_EQ(back.values.size(), kAll.columns.size());
  for (const Value& v : back.values) EXPECT_TRUE(v.value.IsEmpty()) << v.column;
}

TEST_P(StoreTest, RealsReadAsDoublesWhenAsked) {
  store_->EnsureTable(kAll);
  const Key key = store_->Insert("valores", {{"real", Variant(u"12345678901234.5678")}});
  const Record back = store_->Fetch("valores", key, Reals::AsDouble);
  EXPECT_EQ(back.values[2].value, Variant::Double(12345678901234.5678));
  EXPECT_EQ(store_->FetchAll("valores", Reals::AsDouble).front().values[2].value,
            Variant::Double(12345678901234.5678));
}

TEST_P(StoreTest, RefusesValuesAColumnCannotHoldAndStoresNothing) {
  store_->EnsureTable(kAll);
  struct Case {
    const char* column;
    Variant value;
    const char* why;
  };
  const Case cases[] = {
      {"texto", Variant(Text(u"a\0b", 3)), "NUL character at position 2"},
      {"texto", Variant(Text(1, u'\xD800')), "half of a surrogate pair at position 1"},
      {"texto", Variant::Double(1.5), "a text column takes a String"},
      {"entero", Variant(u"12"), "an integer column takes an Integer or a Long"},
      {"entero", Variant::Double(3.0), "an integer column takes"},
      {"real", Variant(u"1,5"), "not a decimal number written with \".\""},
      {"real", Variant::Double(std::numeric_limits<double>::quiet_NaN()), "not a finite number"},
      {"real", Variant::Boolean(true), "a real column takes a number or a decimal text"},
      {"fecha", Variant::Date(oleaut::DateSerial(1998, 2, 20) + 0.5), "it has a time of day"},
      {"fecha", Variant(u"1998-02-20"), "a date column takes a Date"},
      {"fecha", Variant::Date(-700000.0), "outside the years 100 to 9999"},
      {"hora", Variant::Date(oleaut::DateSerial(1998, 2, 20) + 0.5), "it has a date besides the time of day"},
      {"hora", Variant::Date(-0.25), "it has a date besides the time of day"},
  };
  for (const Case& c : cases) {
    // A good value first: the whole record is refused, not just the bad column.
    std::string message;
    const bool text = c.column == std::string("texto");
    const Value good = text ? Value{"entero", Variant::Integer(1)} : Value{"texto", Variant(u"ok")};
    EXPECT_EQ(ErrorOf([&] { store_->Insert("valores", {good, {c.column, c.value}}); }, &message),
              ErrorKind::BadValue)
        << c.why;
    EXPECT_NE(message.find("table \"valores\", column \"" + std::string(c.column) + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.why), std::string::npos) << message;
  }
  EXPECT_EQ(store_->Count("valores"), 0);

  // An update is refused the same way and leaves the record as it was.
  const Key key = store_->Insert("valores", {{"texto", Variant(u"antes")}, {"entero", Variant::Integer(1)}});
  EXPECT_EQ(ErrorOf([&] {
              store_->Update("valores", key, {{"texto", Variant(u"después")}, {"entero", Variant(u"dos")}});
            }),
            ErrorKind::BadValue);
  const Record back = store_->Fetch("valores", key);
  EXPECT_EQ(back.values[0].value, Variant(u"antes"));
  EXPECT_EQ(back.values[1].value, Variant::Integer(1));
}

TEST_P(StoreTest, RefusesColumnsTheTableDoesNotHave) {
  store_->EnsureTable(kAll);
  std::string message;
  EXPECT_EQ(ErrorOf([&] { store_->Insert("valores", {{"texto", Variant(u"a")}, {"falta", Variant(u"b")}}); }, &message),
            ErrorKind::NoSuchColumn);
  EXPECT_NE(message.find("table \"valores\" has no column \"falta\""), std::string::npos) << message;
  EXPECT_EQ(ErrorOf([&] { store_->Insert("valores", {{"texto", Variant(u"a")}, {"TEXTO", Variant(u"b")}}); }, &message),
            ErrorKind::BadValue);
  EXPECT_NE(message.find("named twice"), std::string::npos) << message;
  EXPECT_EQ(ErrorOf([&] { store_->Insert("valores", {{"record_key", Variant::Long(99)}}); }), ErrorKind::NoSuchColumn);
  EXPECT_EQ(store_->Count("valores"), 0);
}

}  // namespace
}  // namespace kiv::records
