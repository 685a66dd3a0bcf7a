#include <kivinput/recordform/FormChanges.h>

#include <algorithm>

namespace kiv::recordform {

namespace {

bool Is(TextView property, TextView name) {
  return std::equal(property.begin(), property.end(), name.begin(), name.end(), [](char16_t x, char16_t y) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

bool ChangesFormFile(FieldNotice notice, TextView property, bool recordsKept) {
  if (notice == FieldNotice::Edited) return !recordsKept;
  // Where the caret and the selection stand: nothing the file keeps.
  if (Is(property, u"SelStart") || Is(property, u"SelLength")) return false;
  // The entry itself: the file's stored text only while no store takes it.
  if (Is(property, u"Text") || Is(property, u"SelText")) return !recordsKept;
  return true;  // a setting
}

}  // namespace kiv::recordform
