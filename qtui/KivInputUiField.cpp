// The field of a .ui form: its settings as one property (the bag's JSON),
// and its design-time answer to UserMode.
#include <kivinput/qtui/KivInputUiField.h>

#include <string>

#include <kivinput/persistence/ControlPersistence.h>
#include <kivinput/persistence/JsonTree.h>
#include <kivinput/persistence/JsonValues.h>
#include <kivinput/persistence/MemoryPropertyBag.h>
#include <kivinput/platform/oleaut/CivilDate.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/qt/QtConversions.h>

namespace kiv::qt {

namespace {

// A bag holds flat entries: an array of objects, a font one level deeper.
constexpr persistence::JsonReadLimits kSettingsLimits{4, persistence::kMaxTextBytes};

}  // namespace

KivInputUiField::KivInputUiField(QWidget* parent, const Platform& platform)
    : KivInputWidget(parent, Creation::NewControl, platform), platform_(platform) {}

QString KivInputUiField::minNum() {
  QString result;
  Guard([&] { result = ToQString(oleaut::ToText(control().GetMinNum(), platform_.Settings())); });
  return result;
}

QString KivInputUiField::maxNum() {
  QString result;
  Guard([&] { result = ToQString(oleaut::ToText(control().GetMaxNum(), platform_.Settings())); });
  return result;
}

namespace {

// The dates a field holds: with no bound, these are the bounds in force.
const QDate kFirstDate(oleaut::kMinYear, 1, 1);
const QDate kLastDate(oleaut::kMaxYear, 12, 31);

}  // namespace

// The widget's typed reading of the bound in force (the invalid QDate for
// none).
QDate KivInputUiField::minDate() {
  const QDate bound = minimumDate();
  return bound.isValid() ? bound : kFirstDate;
}

QDate KivInputUiField::maxDate() {
  const QDate bound = maximumDate();
  return bound.isValid() ? bound : kLastDate;
}

// An empty text is the control's "no bound".
void KivInputUiField::setMinDate(const QDate& v) {
  putMinDate(v.isValid() && v > kFirstDate ? QVariant(v) : QVariant(QString()));
}
void KivInputUiField::setMaxDate(const QDate& v) {
  putMaxDate(v.isValid() && v < kLastDate ? QVariant(v) : QVariant(QString()));
}

QColor KivInputUiField::backColor() {
  QColor result;
  Guard([&] { result = ToQColor(static_cast<OleColor>(control().GetBackColor()), palette()); });
  return result;
}

QColor KivInputUiField::foreColor() {
  QColor result;
  Guard([&] { result = ToQColor(static_cast<OleColor>(control().GetForeColor()), palette()); });
  return result;
}

void KivInputUiField::resetBackColor() { putBackColor(static_cast<int>(kSysColorWindowBackground)); }
void KivInputUiField::resetForeColor() { putForeColor(static_cast<int>(kSysColorWindowText)); }

QString KivInputUiField::settings() {
  QString result;
  Guard([&] {
    MemoryPropertyBag bag;
    UserControl_WriteProperties(control(), bag);
    persistence::Json entries = persistence::Json::array();
    for (const auto& [name, value] : bag.Entries()) {
      persistence::Json entry = persistence::Json::object();
      entry["name"] = persistence::EncodeText(name);
      persistence::EncodeValue(value, entry);
      entries.push_back(std::move(entry));
    }
    result = QString::fromStdString(entries.dump());
  });
  return result;
}

void KivInputUiField::setSettings(const QString& json) {
  Guard([&] {
    const std::string bytes = json.toStdString();
    const persistence::JsonTree tree = persistence::JsonTree::Read(bytes, kSettingsLimits);
    const persistence::JsonNode root = tree.Root();
    if (!root.IsArray()) throw persistence::FormatProblem("the settings are not an array of entries");
    // The whole text is decoded before the field changes.
    MemoryPropertyBag bag;
    bag.Reserve(root.Size());
    for (const persistence::JsonNode entry : root) {
      const auto name = entry.IsObject() ? entry.Find("name") : std::nullopt;
      if (!name || !name->IsString()) throw persistence::FormatProblem("a settings entry has no name");
      bag.Set(persistence::DecodeText(*name), persistence::DecodeValue(entry));
    }
    UserControl_ReadProperties(control(), bag);
  });
}

}  // namespace kiv::qt
