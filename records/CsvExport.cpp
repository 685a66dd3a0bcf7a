#include <kivinput/records/CsvExport.h>

#include "records/StoredValue.h"

namespace kiv::records {

std::string CellText(const Variant& value, ColumnType type) {
  return ToStored(value, type, Place{"", ""}).value_or("");
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void WriteCsv(std::ostream& out, const TableSchema& schema, const std::vector<Record>& records) {
  out << CsvField(std::string(kKeyColumn)) << ',' << CsvField(std::string(kEnteredColumn));
  for (const Column& c : schema.columns) out << ',' << CsvField(c.name);
  out << "\r\n";
  for (const Record& r : records) {
    out << r.key << ',' << CsvField(r.entered);
    for (std::size_t i = 0; i < schema.columns.size(); ++i) {
      const Variant* value = nullptr;
      for (const Value& v : r.values) {
        if (v.column == schema.columns[i].name) value = &v.value;
      }
      out << ',' << (value ? CsvField(CellText(*value, schema.columns[i].type)) : std::string());
    }
    out << "\r\n";
  }
}

}  // namespace kiv::records
