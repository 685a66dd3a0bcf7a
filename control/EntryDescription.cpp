#include <kivinput/control/EntryDescription.h>

#include <functional>
#include <string>

#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/values/DateOrder.h>
#include "control/validation/BoundText.h"

namespace kiv {

namespace {

Text TrimBlanks(const Text& text) {
  const auto first = text.find_first_not_of(u' ');
  if (first == Text::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

}  // namespace

Text DescribeEntry(KivInput& control) {
  const RegionalSettings rs = control.PlatformServices().Settings();
  const auto bound = [&](const char16_t* word, const std::function<Variant()>& get) {
    try {
      const Variant value = get();
      if (value.IsEmptyText()) return Text();
      const Text written = TrimBlanks(validation::BoundText(value, rs));
      if (written.empty()) return Text();
      Text part = word;
      part += written;
      return part;
    } catch (const PlatformError&) {
      return Text();
    }
  };
  const auto range = [&] {
    Text part = bound(u" desde ", [&] { return control.GetMinNum(); });
    part += bound(u" hasta ", [&] { return control.GetMaxNum(); });
    return part;
  };
  Text what;
  switch (control.GetTypeInput()) {
    case ccInteger:
      what = u"Número entero";
      what += range();
      break;
    case ccReal: {
      const std::string places = std::to_string(control.GetDec());
      what = u"Número con hasta ";
      what += Text(places.begin(), places.end());
      what += u" decimales";
      what += range();
      break;
    }
    case ccDate: {
      Text bounds = bound(u" desde ", [&] { return control.GetMinDate(); });
      bounds += bound(u" hasta ", [&] { return control.GetMaxDate(); });
      what = u"Fecha, ";
      what += values::DateOrderWords(rs);
      if (!bounds.empty()) {
        what += u',';
        what += bounds;
      }
      break;
    }
    case ccTime:
      what = u"Hora, horas:minutos";
      break;
    default:
      what = u"Texto";
      if (control.GetLUCase() == toUpperCase) what += u" en mayúsculas";
      if (control.GetLUCase() == toLowerCase) what += u" en minúsculas";
      break;
  }
  if (!control.GetAllowEmpty()) what += u", obligatorio";
  return what;
}

}  // namespace kiv
