/*
 * Builds regional settings from the locale variables of the environment, where numbers, dates and
 * character type may each name a different locale. Current reads the variables at each call and
 * returns the previous result while the three values are unchanged; otherwise it combines settings
 * that Lookup keeps by locale name. Current holds mutex_ while it uses both caches, and Lookup
 * takes no lock itself, so it must be called with the mutex held.
 */
#include <kivinput/platform/oleaut/RegionalSettings.h>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

namespace kiv {

namespace {

// "es_ES.UTF-8@euro" -> "es_ES"; "C", "POSIX" and nothing at all -> "en_US".
std::string LocaleNameOf(const char* value) {
  std::string name = value == nullptr ? std::string() : std::string(value);
  const std::size_t cut = name.find_first_of(".@");
  if (cut != std::string::npos) name.resize(cut);
  if (name.empty() || name == "C" || name == "POSIX") return "en_US";
  return name;
}

// The locale variables of the environment, read in one pass over it. A
// variable set to the empty text counts as not set.
struct LocaleVariables {
  // These pointers lead into the environment's own strings and may dangle once it is changed, so
  // Current stores copies in previous_.
  const char* all = nullptr;
  const char* numeric = nullptr;
  const char* time = nullptr;
  const char* ctype = nullptr;
  const char* lang = nullptr;

  static LocaleVariables Read() {
    LocaleVariables v;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
      const char* e = *entry;
      if (e[0] != 'L') continue;
      auto take = [e](std::string_view prefix, const char*& into) {
        // The first entry of a name wins. Each prefix includes its "=", so a longer variable name
        // cannot match.
        if (into == nullptr && std::strncmp(e, prefix.data(), prefix.size()) == 0 && e[prefix.size()] != '\0') {
          into = e + prefix.size();
        }
      };
      take("LC_ALL=", v.all);
      take("LC_NUMERIC=", v.numeric);
      take("LC_TIME=", v.time);
      take("LC_CTYPE=", v.ctype);
      take("LANG=", v.lang);
    }
    return v;
  }

  // LC_ALL, then the category's own variable, then LANG.
  const char* For(const char* category) const {
    if (all != nullptr) return all;
    return category != nullptr ? category : lang;
  }
};

}  // namespace

const RegionalSettings& EnvironmentLocaleProvider::Lookup(const std::string& name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) it = byName_.emplace(name, RegionalSettings::ForLocale(name)).first;
  return it->second;  // nodes of an unordered_map stay where they are
}

RegionalSettings EnvironmentLocaleProvider::Current() const {
  const LocaleVariables variables = LocaleVariables::Read();
  const char* numericValue = variables.For(variables.numeric);
  const char* timeValue = variables.For(variables.time);
  const char* ctypeValue = variables.For(variables.ctype);
  // An unset variable compares as the empty text, the same form in which previous_ stores it.
  auto same = [](const std::string& before, const char* now) { return before == (now != nullptr ? now : ""); };

  std::lock_guard<std::mutex> lock(mutex_);
  if (previous_ && same(previous_->numeric, numericValue) && same(previous_->time, timeValue) &&
      same(previous_->ctype, ctypeValue)) {
    return previous_->settings;
  }

  const std::string numeric = LocaleNameOf(numericValue);
  const std::string time = LocaleNameOf(timeValue);
  const std::string ctype = LocaleNameOf(ctypeValue);
  // A copy, so the changes below leave the cached entry alone. With LC_NUMERIC=de_DE and
  // LC_TIME=en_US, and LC_ALL not set, the numbers are German and the dates month first.
  RegionalSettings rs = Lookup(numeric);
  if (time != numeric) {
    const RegionalSettings& dates = Lookup(time);
    rs.dateOrder = dates.dateOrder;
    rs.dateSeparator = dates.dateSeparator;
    rs.twoDigitYearStart = dates.twoDigitYearStart;
  }
  if (ctype != numeric) rs.localeName = Lookup(ctype).localeName;

  auto raw = [](const char* value) { return std::string(value != nullptr ? value : ""); };
  // Keeps the raw values rather than the locale names, so the next call can compare before it
  // parses anything.
  previous_ = std::make_unique<Previous>(Previous{raw(numericValue), raw(timeValue), raw(ctypeValue), rs});
  return rs;
}

}  // namespace kiv
