// Fuzz target: any bytes read as a form file. A file the reader takes and
// whose fields take their settings is built into a form, saved and read
// again: the second reading gives the same controls with the same values,
// and the form built from it saves to the same text. A refused file's reason
// holds no control character and no byte that is not UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/persistence/FormFileError.h>
#include <kivinput/platform/oleaut/Text.h>
#include "fuzz/FuzzSupport.h"

namespace {

using namespace kiv;
using namespace kiv::persistence;

const std::string kLabel = "fuzz.json";

void CheckSameDocument(const FormDocument& a, const FormDocument& b) {
  fuzz::Check(a.caption == b.caption, "the caption changed");
  fuzz::Check(a.locale == b.locale, "the locale changed");
  fuzz::Check(a.record.has_value() == b.record.has_value(), "the record came or went");
  if (a.record && b.record) {
    fuzz::Check(a.record->table == b.record->table && a.record->submitButton == b.record->submitButton,
                "the record's table or submit button changed");
    fuzz::Check(a.record->columns.size() == b.record->columns.size(), "the record's number of columns changed");
    for (std::size_t i = 0; i < a.record->columns.size() && i < b.record->columns.size(); ++i) {
      const RecordColumn& x = a.record->columns[i];
      const RecordColumn& y = b.record->columns[i];
      fuzz::Check(x.control == y.control && x.column == y.column, "the record's column " + std::to_string(i + 1));
    }
  }
  fuzz::Check(a.controls.size() == b.controls.size(), "the number of controls changed");
  for (std::size_t i = 0; i < a.controls.size(); ++i) {
    const ControlRecord& x = a.controls[i];
    const ControlRecord& y = b.controls[i];
    const std::string where = "control #" + std::to_string(i + 1) + " (" + ToUtf8(x.name) + "): ";
    fuzz::Check(x.className == y.className && x.name == y.name && x.tag == y.tag, where + "class, name or tag");
    fuzz::Check(x.left == y.left && x.top == y.top && x.width == y.width && x.height == y.height, where + "place");
    fuzz::Check(x.caption == y.caption, where + "caption");
    fuzz::Check((x.font == nullptr) == (y.font == nullptr) && (x.font == nullptr || x.font->SameAs(*y.font)),
                where + "font");
    const auto& px = x.properties.Entries();
    const auto& py = y.properties.Entries();
    fuzz::Check(px.size() == py.size(), where + "number of properties");
    for (std::size_t k = 0; k < px.size(); ++k) {
      fuzz::Check(px[k].first == py[k].first, where + "property " + ToUtf8(px[k].first) + " moved");
      fuzz::Check(fuzz::SameValue(px[k].second, py[k].second), where + "property " + ToUtf8(px[k].first) + " changed");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::FuzzPlatform services;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FormDocument read;
  std::unique_ptr<PlacedForm> form;
  try {
    read = ReadFormDocument(bytes, kLabel);
    form = BuildForm(read, services.platform, {}, kLabel);
  } catch (const PlatformError& e) {
    // A file refused with its reason, which quotes the file with its control
    // characters escaped.
    const std::string why = e.what();
    fuzz::Check(EscapeControls(why) == why, "a refusal quotes a control character or a byte that is not UTF-8: " +
                                                EscapeControls(why));
    return 0;
  }
  // What a loaded form saves is what it reads again.
  const FormDocument saved = CaptureForm(*form, kLabel);
  fuzz::Check(saved.locale == read.locale && saved.record.has_value() == read.record.has_value(),
              "the loaded form lost its locale or its record");
  const std::string text = WriteFormDocument(saved, kLabel);
  const FormDocument again = ReadFormDocument(text, kLabel);
  CheckSameDocument(saved, again);
  std::unique_ptr<PlacedForm> rebuilt = BuildForm(again, services.platform, {}, kLabel);
  fuzz::Check(WriteFormDocument(CaptureForm(*rebuilt, kLabel), kLabel) == text, "a saved form saves differently");
  return 0;
}
