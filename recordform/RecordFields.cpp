#include <kivinput/recordform/RecordFields.h>

#include <cmath>

#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/DateText.h>
#include <kivinput/records/Decimal.h>

namespace kiv::recordform {

records::ColumnType ColumnTypeOf(eTypeInput type) {
  switch (type) {
    case ccInteger: return records::ColumnType::Integer;
    case ccReal: return records::ColumnType::Real;
    case ccDate: return records::ColumnType::Date;
    case ccTime: return records::ColumnType::Time;
    default: return records::ColumnType::Text;
  }
}

records::TableSchema SchemaOf(const persistence::FormRecordSpec& record, std::span<const RecordField> fields) {
  records::TableSchema schema{ToUtf8(record.table), {}};
  for (const RecordField& f : fields) {
    schema.columns.push_back({ToUtf8(persistence::RecordColumnOf(record, f.name)), ColumnTypeOf(f.control->GetTypeInput())});
  }
  return schema;
}

Variant StoredValueOf(KivInput& field, Variant value) {
  if (value.IsEmpty() || field.GetTypeInput() != ccReal) return value;
  const char16_t separator = field.PlatformServices().Settings().decimalSeparator;
  const std::string typed = ToUtf8(field.Box().TextRef());
  const std::optional<std::string> exact =
      records::WrittenDecimal(typed, separator < 0x80 ? static_cast<char>(separator) : '.');
  return exact ? Variant::String(FromUtf8(*exact)) : value;
}

bool HasEntryWithoutValue(KivInput& field) { return !field.Box().IsClipTextEmpty() && field.Value().IsEmpty(); }

namespace {

// The mask shows seconds: "##:##:##".
bool MaskShowsSeconds(KivInput& field) { return field.GetMask().size() >= 8; }

Text TimeText(KivInput& field, double serial) {
  const double dayFraction = serial - std::floor(serial);
  const int seconds = static_cast<int>(std::lround(dayFraction * 86400.0)) % 86400;
  const Text full = oleaut::FormatTimeOfDay(seconds);  // "HH:MM:SS"
  return MaskShowsSeconds(field) ? full : full.substr(0, 5);
}

}  // namespace

void ShowStoredValue(KivInput& field, const Variant& value) {
  if (value.IsEmpty() || value.IsNull()) {
    field.PutText(Text());
    return;
  }
  const RegionalSettings rs = field.PlatformServices().Settings();
  const eTypeInput type = field.GetTypeInput();
  if (value.type() == VarType::Date) {
    field.PutText(type == ccTime ? TimeText(field, value.AsDate()) : oleaut::FormatShortDate(value.AsDate(), rs));
    return;
  }
  if (value.type() == VarType::String && type == ccReal) {
    // A stored decimal ("-12.50") in the locale's form ("-12,50"), with the
    // digits it was typed with: no more, no fewer.
    Text text = value.AsString();
    if (const std::size_t point = text.find(u'.'); point != Text::npos) text[point] = rs.decimalSeparator;
    field.PutText(std::move(text));
    return;
  }
  field.PutText(oleaut::ToText(value, rs));
}

}  // namespace kiv::recordform
