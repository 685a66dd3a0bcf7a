#include <kivinput/binding/KivInputDispatch.h>

#include <array>
#include <exception>

#include <kivinput/binding/TypeLibrary.h>
#include <kivinput/control/KivInput.h>
#include <kivinput/control/PropertyTable.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {

namespace {

using typelib::Accessor;
using typelib::MemberInfo;
using typelib::TypeRef;

// How each member reaches the control, by its name in the property table. A
// put receives its value already converted to the member's type (see Coerce).
struct Binding {
  std::string_view name;
  Variant (*get)(KivInput&);
  void (*put)(KivInput&, const Variant&);
  void (*call)(KivInput&);
};

Variant FromFont(FontRef f) { return Variant::Object(std::move(f)); }

FontRef ToFont(const Variant& v) {
  const ObjectRef& obj = v.AsObject();
  return std::dynamic_pointer_cast<Font>(obj);
}

constexpr std::array<Binding, 24> kBindings{{
    {"TypeInput", [](KivInput& c) { return Variant::Long(c.GetTypeInput()); },
     [](KivInput& c, const Variant& v) { c.PutTypeInput(static_cast<eTypeInput>(v.AsLong())); }, nullptr},
    {"MinNum", [](KivInput& c) { return c.GetMinNum(); }, [](KivInput& c, const Variant& v) { c.PutMinNum(v); },
     nullptr},
    {"MaxNum", [](KivInput& c) { return c.GetMaxNum(); }, [](KivInput& c, const Variant& v) { c.PutMaxNum(v); },
     nullptr},
    {"MinDate", [](KivInput& c) { return c.GetMinDate(); },
     [](KivInput& c, const Variant& v) { c.PutMinDate(v); }, nullptr},
    {"MaxDate", [](KivInput& c) { return c.GetMaxDate(); },
     [](KivInput& c, const Variant& v) { c.PutMaxDate(v); }, nullptr},
    {"MinDateVar", [](KivInput& c) { return Variant::Long(c.GetMinDateVar()); },
     [](KivInput& c, const Variant& v) { c.PutMinDateVar(static_cast<eMinMaxDateVar>(v.AsLong())); }, nullptr},
    {"MaxDateVar", [](KivInput& c) { return Variant::Long(c.GetMaxDateVar()); },
     [](KivInput& c, const Variant& v) { c.PutMaxDateVar(static_cast<eMinMaxDateVar>(v.AsLong())); }, nullptr},
    {"AllowEmpty", [](KivInput& c) { return Variant::Boolean(c.GetAllowEmpty()); },
     [](KivInput& c, const Variant& v) { c.PutAllowEmpty(v.AsBoolean()); }, nullptr},
    {"LUCase", [](KivInput& c) { return Variant::Long(c.GetLUCase()); },
     [](KivInput& c, const Variant& v) { c.PutLUCase(static_cast<eLUCase>(v.AsLong())); }, nullptr},
    {"Dec", [](KivInput& c) { return Variant::Integer(c.GetDec()); },
     [](KivInput& c, const Variant& v) { c.PutDec(v.AsInteger()); }, nullptr},
    {"ShowAboutBox", nullptr, nullptr, [](KivInput& c) { c.ShowAboutBox(); }},
    {"SelectWhenFocus", [](KivInput& c) { return Variant::Boolean(c.GetSelectWhenFocus()); },
     [](KivInput& c, const Variant& v) { c.PutSelectWhenFocus(v.AsBoolean()); }, nullptr},
    {"AllowMsgBox", [](KivInput& c) { return Variant::Boolean(c.GetAllowMsgBox()); },
     [](KivInput& c, const Variant& v) { c.PutAllowMsgBox(v.AsBoolean()); }, nullptr},
    {"BackColor", [](KivInput& c) { return Variant::Long(c.GetBackColor()); },
     [](KivInput& c, const Variant& v) { c.PutBackColor(v.AsLong()); }, nullptr},
    {"ForeColor", [](KivInput& c) { return Variant::Long(c.GetForeColor()); },
     [](KivInput& c, const Variant& v) { c.PutForeColor(v.AsLong()); }, nullptr},
    {"Enabled", [](KivInput& c) { return Variant::Boolean(c.GetEnabled()); },
     [](KivInput& c, const Variant& v) { c.PutEnabled(v.AsBoolean()); }, nullptr},
    {"MousePointer", [](KivInput& c) { return Variant::Long(c.GetMousePointer()); },
     [](KivInput& c, const Variant& v) { c.PutMousePointer(v.AsLong()); }, nullptr},
    {"Font", [](KivInput& c) { return FromFont(c.GetFont()); },
     [](KivInput& c, const Variant& v) { c.PutRefFont(ToFont(v)); }, nullptr},
    {"MaxLength", [](KivInput& c) { return Variant::Integer(c.GetMaxLength()); },
     [](KivInput& c, const Variant& v) { c.PutMaxLength(v.AsInteger()); }, nullptr},
    {"SelLength", [](KivInput& c) { return Variant::Long(c.GetSelLength()); },
     [](KivInput& c, const Variant& v) { c.PutSelLength(v.AsLong()); }, nullptr},
    {"SelStart", [](KivInput& c) { return Variant::Long(c.GetSelStart()); },
     [](KivInput& c, const Variant& v) { c.PutSelStart(v.AsLong()); }, nullptr},
    {"SelText", [](KivInput& c) { return Variant::String(c.GetSelText()); },
     [](KivInput& c, const Variant& v) { c.PutSelText(v.AsString()); }, nullptr},
    {"Mask", [](KivInput& c) { return Variant::String(c.GetMask()); },
     [](KivInput& c, const Variant& v) { c.PutMask(v.AsString()); }, nullptr},
    {"Text", [](KivInput& c) { return Variant::String(c.GetText()); },
     [](KivInput& c, const Variant& v) { c.PutText(v.AsString()); }, nullptr},
}};

// The binding of each row of the property table, found when the library is
// built: a row without its binding, a binding without its row, or one whose
// accessors do not fit the row's access does not build.
constexpr std::size_t kNoBinding = kBindings.size();

constexpr std::size_t BindingIndex(std::string_view name) {
  for (std::size_t i = 0; i < kBindings.size(); ++i) {
    if (kBindings[i].name == name) return i;
  }
  return kNoBinding;
}

constexpr bool Fits(const properties::Property& p, const Binding& b) {
  using properties::Access;
  const bool method = p.access == Access::Method;
  const bool writes = p.access == Access::ReadWrite || p.access == Access::ReadWriteByReference;
  return (b.get != nullptr) == !method && (b.put != nullptr) == writes && (b.call != nullptr) == method;
}

constexpr auto kRowBindings = [] {
  std::array<std::size_t, properties::kAll.size()> index{};
  for (std::size_t i = 0; i < index.size(); ++i) index[i] = BindingIndex(properties::kAll[i].name);
  return index;
}();

constexpr bool EveryRowBound() {
  for (std::size_t i = 0; i < kRowBindings.size(); ++i) {
    if (kRowBindings[i] == kNoBinding || !Fits(properties::kAll[i], kBindings[kRowBindings[i]])) return false;
  }
  return true;
}
constexpr bool EveryBindingARow() {
  for (std::size_t i = 0; i < kBindings.size(); ++i) {
    if (properties::Find(kBindings[i].name) == nullptr || BindingIndex(kBindings[i].name) != i) return false;
  }
  return true;
}
static_assert(EveryRowBound(), "a row of the property table has no binding, or one that does not fit its access");
static_assert(EveryBindingARow(), "a binding names no row of the property table, or the row of another binding");

// The member's binding; members are numbered as the table's rows.
const Binding& BindingOf(const MemberInfo& m) { return kBindings[kRowBindings[static_cast<std::size_t>(m.number - 1)]]; }

// The runtime's conversion of an argument to the member's type. Throws the
// conversion's PlatformError (TypeMismatch for a value of the wrong kind,
// Overflow for one out of range).
Variant Coerce(const Variant& v, TypeRef type, const RegionalSettings& rs) {
  switch (type) {
    case TypeRef::TypeInput:
    case TypeRef::MinMaxDateVar:
    case TypeRef::LUCase:
    case TypeRef::Long:
    case TypeRef::OleColor:
    case TypeRef::MousePointer:
      return v.type() == VarType::Long ? v : Variant::Long(oleaut::ToLong(v, rs));
    case TypeRef::Integer: return v.type() == VarType::Integer ? v : Variant::Integer(oleaut::ToInteger(v, rs));
    case TypeRef::Single: return v.type() == VarType::Single ? v : Variant::Single(oleaut::ToSingle(v, rs));
    case TypeRef::Boolean: return v.type() == VarType::Boolean ? v : Variant::Boolean(oleaut::ToBoolean(v, rs));
    case TypeRef::String: return v.IsString() ? v : Variant::String(oleaut::ToText(v, rs));
    case TypeRef::Variant: return v;
    case TypeRef::Font:
      // A font is put by reference: an object reference that holds a font, or
      // no object at all (which the box refuses).
      if (!v.IsObject() || (v.AsObject() != nullptr && ToFont(v) == nullptr)) {
        Raise(ErrorCode::TypeMismatch, "Font: " + Describe(v) + " is not a font object");
      }
      return v;
    case TypeRef::Void: break;
  }
  Raise(ErrorCode::TypeMismatch);
}

HResult Fail(ExcepInfo* excep, std::int32_t number, HResult scode, const std::string& description) {
  if (excep != nullptr) {
    excep->number = number;
    excep->scode = scode;
    excep->source = u"KivInput";
    excep->description = IsValidUtf8(description) ? FromUtf8(description) : Text(u"(undecodable description)");
  }
  return hr::Exception;
}

HResult Fail(ExcepInfo* excep, const PlatformError& e) {
  return Fail(excep, e.number(), ToResultCode(e.code()), e.description());
}

// Which accessor a call with these flags asks of the member; false when the
// member has none that fits.
bool ChooseAccessor(const MemberInfo& m, std::uint16_t flags, Accessor& out) {
  if (m.kind == typelib::MemberKind::Method) {
    if ((flags & dispatch::Method) == 0) return false;
    out = Accessor::Method;
  } else if ((flags & dispatch::PropertyGet) != 0) {
    out = Accessor::Get;
  } else if ((flags & dispatch::PropertyPutRef) != 0) {
    out = Accessor::PutRef;
  } else if ((flags & dispatch::PropertyPut) != 0) {
    out = Accessor::Put;
  } else {
    return false;
  }
  return typelib::FindFunction(m, out) != nullptr;
}

}  // namespace

HResult KivInputDispatch::GetIDOfName(TextView name, std::int32_t& dispid) {
  const MemberInfo* m = typelib::FindMember(name);
  if (m == nullptr) return hr::UnknownName;
  dispid = m->dispid;
  return hr::Ok;
}

HResult KivInputDispatch::Invoke(std::int32_t dispid, std::uint16_t flags, std::span<Variant> args,
                                 Variant* result, ExcepInfo* excep) {
  const MemberInfo* m = typelib::FindMember(dispid);
  Accessor accessor{};
  if (m == nullptr || !ChooseAccessor(*m, flags, accessor)) return hr::MemberNotFound;
  const Binding* b = &BindingOf(*m);

  const bool isPut = accessor == Accessor::Put || accessor == Accessor::PutRef;
  if (args.size() != (isPut ? 1u : 0u)) return hr::BadParamCount;
  if (control_ == nullptr) {
    return Fail(excep, static_cast<std::int32_t>(ErrorCode::AutomationError), ToResultCode(ErrorCode::AutomationError),
                std::string(DefaultDescription(ErrorCode::AutomationError)) + ": " + std::string(m->name) +
                    " of a control that has been released");
  }
  KivInput& control = *control_;

  try {
    Variant value;
    if (isPut) {
      try {
        value = Coerce(args[0], m->type, control.PlatformServices().Settings());
      } catch (const PlatformError& e) {
        if (e.code() == ErrorCode::TypeMismatch) return hr::TypeMismatch;
        return Fail(excep, e);
      }
    }
    switch (accessor) {
      case Accessor::Get: {
        Variant v = b->get(control);
        if (result != nullptr) *result = std::move(v);
        break;
      }
      case Accessor::Put:
      case Accessor::PutRef: b->put(control, value); break;
      case Accessor::Method:
        b->call(control);
        if (result != nullptr) *result = Variant();
        break;
    }
    return hr::Ok;
  } catch (const PlatformError& e) {
    return Fail(excep, e);
  } catch (const std::exception& e) {
    // Not a failure the platform knows: still the member's failure, never an
    // exception through the binding.
    return Fail(excep, static_cast<std::int32_t>(ErrorCode::AutomationError), hr::Fail,
                std::string(DefaultDescription(ErrorCode::AutomationError)) + ": " + e.what());
  } catch (...) {
    return Fail(excep, static_cast<std::int32_t>(ErrorCode::AutomationError), hr::Fail,
                std::string(DefaultDescription(ErrorCode::AutomationError)));
  }
}

}  // namespace kiv
