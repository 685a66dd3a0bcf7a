// The control's public properties: its own settings with their coupled rules,
// and the properties it passes through to the box. Setters store first and
// then announce; a coupled setter calls the other property's whole setter.

#include <kivinput/control/KivInput.h>

#include <string>
#include <string_view>

#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/values/DateBounds.h>
#include <kivinput/values/NumberText.h>

namespace kiv {

namespace {

// A stored pair of bounds can be inverted (loaded that way, left by the
// rounding of a type change, or by the drag of a relative date bound). A new
// value strictly between them would then be passed back and forth without
// end; the mutual calls stop at this depth with OutOfStackSpace, and since
// each setter stores only after the call it makes, nothing has changed.
constexpr int kMaxBoundDepth = 64;

class BoundDepthGuard {
 public:
  // `pair` names the two bounds for the failure's description.
  BoundDepthGuard(int& depth, const char* pair) : depth_(depth) {
    if (depth_ >= kMaxBoundDepth) {
      Raise(ErrorCode::OutOfStackSpace,
            "Out of stack space: " + std::string(pair) + " drag each other without end; neither is changed");
    }
    ++depth_;
  }
  ~BoundDepthGuard() { --depth_; }
  BoundDepthGuard(const BoundDepthGuard&) = delete;
  BoundDepthGuard& operator=(const BoundDepthGuard&) = delete;

 private:
  int& depth_;
};

bool Greater(const Variant& a, const Variant& b) { return Compare(a, b) == std::partial_ordering::greater; }

// For ccInteger a number bound outside -32768..32767 fails with Overflow. The
// conversions below only reword that failure: it names the bound and says
// which bound to fix so that the assignment can go through.

// "Overflow: 40000 does not fit in ..." becomes "Overflow: MinNum 40000 does
// not fit in ...".
std::string NamedOverflow(const PlatformError& e, const Variant& v, const char* name) {
  constexpr std::string_view kStandard = "Overflow: ";
  const std::string d = e.description();
  if (d.starts_with(kStandard)) return std::string(kStandard) + name + " " + d.substr(kStandard.size());
  return std::string(kStandard) + name + " " + Describe(v) + " does not fit in an Integer (-32768..32767)";
}

template <typename Convert>
bool Converts(const Convert& toNumber, const Variant& v) {
  try {
    (void)toNumber(v);
    return true;
  } catch (const PlatformError&) {
    return false;
  }
}

// The number of the stored bound `name`, whose partner `other` holds
// `otherValue`. When it does not fit, the way out depends on the partner:
//  - in a drag (depth 2 or more) the stored bound is the one the caller is
//    assigning, read back by its partner's setter: clearing it lets the
//    assignment through;
//  - when the partner does not fit either, neither setter can pass the other
//    bound's check: only clearing one of them (no check) gets out;
//  - otherwise the bound can simply be given a value in the range.
template <typename Convert>
Variant StoredBound(const Convert& toNumber, const Variant& stored, const char* name, const Variant& otherValue,
                    const char* other, int depth) {
  try {
    return toNumber(stored);
  } catch (const PlatformError& e) {
    if (e.code() != ErrorCode::Overflow) throw;
    std::string text = NamedOverflow(e, stored, name);
    if (depth >= 2) {
      text += std::string("; the drag of ") + other + " reads it: clear " + name + " first (assign it the empty text)";
    } else if (!Converts(toNumber, otherValue)) {
      text += std::string("; ") + other + " does not fit either: clear " + name + " first (assign it the empty text)";
    } else {
      text += std::string("; give ") + name + " a value in that range first";
    }
    Raise(ErrorCode::Overflow, text);
  }
}

// The number of a value being assigned to the bound `name`.
template <typename Convert>
Variant NewBound(const Convert& toNumber, const Variant& value, const char* name) {
  try {
    return toNumber(value);
  } catch (const PlatformError& e) {
    if (e.code() != ErrorCode::Overflow) throw;
    Raise(ErrorCode::Overflow, NamedOverflow(e, value, name) + "; give " + name + " a value in that range");
  }
}

}  // namespace

Variant KivInput::ToNumber(const Variant& v) const { return values::ToNumber(v, GetTypeInput(), Settings()); }

Variant KivInput::ToDate(const Variant& v) const { return values::ToDate(v, Settings()); }

// --- TypeInput -----------------------------------------------------------------

eTypeInput KivInput::GetTypeInput() const { return m_TypeInput; }

void KivInput::PutTypeInput(eTypeInput t) {
  if (t == m_TypeInput) return;
  m_TypeInput = t;
  Announce(u"TypeInput");
  ApplyTypeMask();
  PutText(Text());
}

void KivInput::ApplyTypeMask() {
  switch (GetTypeInput()) {
    case ccDate: PutMask(u"##/##/####"); break;
    case ccTime: PutMask(u"##:##"); break;
    default: PutMask(Text()); break;
  }
}

// --- number bounds ---------------------------------------------------------------

Variant KivInput::GetMinNum() {
  const auto toNumber = [this](const Variant& v) { return ToNumber(v); };
  return StoredBound(toNumber, m_MinNum, "MinNum", m_MaxNum, "MaxNum", m_BoundDepth);
}

void KivInput::PutMinNum(const Variant& v) {
  BoundDepthGuard guard(m_BoundDepth, "MinNum and MaxNum");
  const Variant value = v;
  if (oleaut::IsNumeric(value, Settings())) {
    if (oleaut::IsNumeric(GetMaxNum(), Settings())) {
      const Variant a = NewBound([this](const Variant& x) { return ToNumber(x); }, value, "MinNum");
      const Variant b = ToNumber(GetMaxNum());
      if (Greater(a, b)) PutMaxNum(value);
    }
    m_MinNum = value;
  } else {
    m_MinNum = Variant(Text());
  }
  Announce(u"MinNum");
}

Variant KivInput::GetMaxNum() {
  const auto toNumber = [this](const Variant& v) { return ToNumber(v); };
  return StoredBound(toNumber, m_MaxNum, "MaxNum", m_MinNum, "MinNum", m_BoundDepth);
}

void KivInput::PutMaxNum(const Variant& v) {
  BoundDepthGuard guard(m_BoundDepth, "MinNum and MaxNum");
  const Variant value = v;
  if (oleaut::IsNumeric(value, Settings())) {
    if (oleaut::IsNumeric(GetMinNum(), Settings())) {
      const Variant a = ToNumber(GetMinNum());
      const Variant b = NewBound([this](const Variant& x) { return ToNumber(x); }, value, "MaxNum");
      if (Greater(a, b)) PutMinNum(value);
    }
    m_MaxNum = value;
  } else {
    m_MaxNum = Variant(Text());
  }
  Announce(u"MaxNum");
}

// --- date bounds -----------------------------------------------------------------

Variant KivInput::GetMinDate() { return values::ResolveDateVar(m_MinDate, m_MinDateVar, platform_); }

void KivInput::PutMinDate(const Variant& v) {
  BoundDepthGuard guard(m_BoundDepth, "MinDate and MaxDate");
  const Variant value = v;
  if (oleaut::IsDate(value, Settings())) {
    if (oleaut::IsDate(GetMaxDate(), Settings())) {
      const Variant a = ToDate(value);
      const Variant b = ToDate(GetMaxDate());
      if (Greater(a, b)) PutMaxDate(value);
    }
    m_MinDate = value;
  } else {
    m_MinDate = Variant(Text());
  }
  Announce(u"MinDate");
}

Variant KivInput::GetMaxDate() { return values::ResolveDateVar(m_MaxDate, m_MaxDateVar, platform_); }

// Not the mirror of PutMinDate: it compares with the stored absolute lower
// date, so MinDateVar plays no part.
void KivInput::PutMaxDate(const Variant& v) {
  BoundDepthGuard guard(m_BoundDepth, "MinDate and MaxDate");
  const Variant value = v;
  if (oleaut::IsDate(value, Settings())) {
    if (oleaut::IsDate(m_MinDate, Settings())) {
      const Variant a = ToDate(m_MinDate);
      const Variant b = ToDate(value);
      if (Greater(a, b)) PutMinDate(value);
    }
    m_MaxDate = value;
  } else {
    m_MaxDate = Variant(Text());
  }
  Announce(u"MaxDate");
}

eMinMaxDateVar KivInput::GetMinDateVar() const { return m_MinDateVar; }

void KivInput::PutMinDateVar(eMinMaxDateVar c) {
  if (c == m_MinDateVar) return;
  m_MinDateVar = c;
  Announce(u"MinDateVar");
  m_MinDate = Variant(Text());  // the absolute date is dropped, also for vvNoVar
  Announce(u"MinDate");
}

eMinMaxDateVar KivInput::GetMaxDateVar() const { return m_MaxDateVar; }

void KivInput::PutMaxDateVar(eMinMaxDateVar c) {
  if (c == m_MaxDateVar) return;
  m_MaxDateVar = c;
  Announce(u"MaxDateVar");
  m_MaxDate = Variant(Text());
  Announce(u"MaxDate");
}

// --- simple settings -------------------------------------------------------------

bool KivInput::GetAllowEmpty() const { return m_AllowEmpty; }
void KivInput::PutAllowEmpty(bool v) {
  m_AllowEmpty = v;
  Announce(u"AllowEmpty");
}

eLUCase KivInput::GetLUCase() const { return m_LUCase; }
void KivInput::PutLUCase(eLUCase v) {
  m_LUCase = v;
  Announce(u"LUCase");
}

std::int16_t KivInput::GetDec() const { return m_Dec; }
void KivInput::PutDec(std::int16_t n) {
  if (n <= 0) {
    m_Dec = 2;  // silently, without telling the container
    return;
  }
  m_Dec = n;
  Announce(u"Dec");
}

bool KivInput::GetSelectWhenFocus() const { return m_SelectWhenFocus; }
void KivInput::PutSelectWhenFocus(bool v) {
  m_SelectWhenFocus = v;
  Announce(u"SelectWhenFocus");
}

bool KivInput::GetAllowMsgBox() const { return m_AllowMsgBox; }
void KivInput::PutAllowMsgBox(bool v) {
  m_AllowMsgBox = v;
  Announce(u"AllowMsgBox");
}

// --- passed through to the box ---------------------------------------------------

std::int32_t KivInput::GetBackColor() { return static_cast<std::int32_t>(box_.GetBackColor()); }
void KivInput::PutBackColor(std::int32_t v) {
  box_.PutBackColor(static_cast<OleColor>(v));
  Announce(u"BackColor");
}

std::int32_t KivInput::GetForeColor() { return static_cast<std::int32_t>(box_.GetForeColor()); }
void KivInput::PutForeColor(std::int32_t v) {
  box_.PutForeColor(static_cast<OleColor>(v));
  Announce(u"ForeColor");
}

bool KivInput::GetEnabled() { return box_.GetEnabled(); }
void KivInput::PutEnabled(bool v) {
  box_.PutEnabled(v);
  Announce(u"Enabled");
}

std::int32_t KivInput::GetMousePointer() { return box_.GetMousePointer(); }
void KivInput::PutMousePointer(std::int32_t v) {
  box_.PutMousePointer(v);
  Announce(u"MousePointer");
}

FontRef KivInput::GetFont() { return box_.GetFont(); }
void KivInput::PutRefFont(FontRef font) {
  box_.PutRefFont(std::move(font));
  Announce(u"Font");
}

std::int16_t KivInput::GetMaxLength() { return box_.GetMaxLength(); }
void KivInput::PutMaxLength(std::int16_t v) {
  box_.PutMaxLength(v);
  Announce(u"MaxLength");
}

std::int32_t KivInput::GetSelLength() { return box_.GetSelLength(); }
void KivInput::PutSelLength(std::int32_t v) {
  box_.PutSelLength(v);
  Announce(u"SelLength");
}

std::int32_t KivInput::GetSelStart() { return box_.GetSelStart(); }
void KivInput::PutSelStart(std::int32_t v) {
  box_.PutSelStart(v);
  Announce(u"SelStart");
}

Text KivInput::GetSelText() { return box_.GetSelText(); }
void KivInput::PutSelText(const Text& v) {
  box_.PutSelText(v);
  Announce(u"SelText");
}

}  // namespace kiv
