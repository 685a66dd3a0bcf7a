#include <kivinput/binding/IdlWriter.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include <kivinput/binding/TypeLibrary.h>

namespace kiv::typelib {

namespace {

constexpr std::string_view kIndent1 = "    ";
constexpr std::string_view kIndent2 = "        ";
constexpr std::string_view kIndent3 = "            ";

std::string_view IdlType(TypeRef t) {
  switch (t) {
    case TypeRef::Void: return "void";
    case TypeRef::TypeInput: return "eTypeInput";
    case TypeRef::MinMaxDateVar: return "eMinMaxDateVar";
    case TypeRef::LUCase: return "eLUCase";
    case TypeRef::Variant: return "VARIANT";
    case TypeRef::Boolean: return "VARIANT_BOOL";
    case TypeRef::Integer: return "short";
    case TypeRef::Long: return "long";
    case TypeRef::Single: return "float";
    case TypeRef::String: return "BSTR";
    case TypeRef::OleColor: return "OLE_COLOR";
    case TypeRef::MousePointer: return "long";
    case TypeRef::Font: return "Font*";
  }
  return "void";
}

// uuid(...) takes the identifier without its braces.
std::string_view Bare(std::string_view guid) {
  if (guid.size() >= 2 && guid.front() == '{' && guid.back() == '}') return guid.substr(1, guid.size() - 2);
  return guid;
}

std::string Quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

std::string Hex(std::int32_t dispid) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(dispid));
  return buf;
}

// The attribute block in front of a library, interface or class.
void WriteAttributes(std::string& out, std::string_view indent, const std::vector<std::string>& attrs) {
  out += indent;
  out += "[\n";
  for (std::size_t i = 0; i < attrs.size(); ++i) {
    out += indent;
    out += "  ";
    out += attrs[i];
    out += i + 1 < attrs.size() ? ",\n" : "\n";
  }
  out += indent;
  out += "]\n";
}

std::string Uuid(std::string_view guid) { return "uuid(" + std::string(Bare(guid)) + ")"; }

void WriteEnumeration(std::string& out, const EnumInfo& e) {
  out += kIndent1;
  out += "typedef [" + Uuid(e.guid) + "]\n";
  out += kIndent1;
  out += "enum {\n";
  for (std::size_t i = 0; i < e.members.size(); ++i) {
    const auto& m = e.members[i];
    out += kIndent2;
    out += "[helpstring(" + Quoted(m.name) + ")] " + std::string(m.name) + " = " + std::to_string(m.value);
    out += i + 1 < e.members.size() ? ",\n" : "\n";
  }
  out += kIndent1;
  out += "} " + std::string(e.name) + ";\n\n";
}

std::vector<std::string> InterfaceAttributes(const InterfaceInfo& i) {
  std::vector<std::string> attrs;
  if (i.kind == InterfaceKind::Dual) attrs.emplace_back("odl");
  attrs.push_back(Uuid(i.guid));
  if (i.hidden) attrs.emplace_back("hidden");
  if (i.kind == InterfaceKind::Dual) attrs.emplace_back("dual");
  if (i.nonExtensible) attrs.emplace_back("nonextensible");
  if (i.dispatchable) attrs.emplace_back("oleautomation");
  return attrs;
}

void WriteFunction(std::string& out, const FunctionInfo& f) {
  const MemberInfo& m = *f.member;
  std::string attrs = "id(" + Hex(m.dispid) + ")";
  switch (f.accessor) {
    case Accessor::Get: attrs += ", propget"; break;
    case Accessor::Put: attrs += ", propput"; break;
    case Accessor::PutRef: attrs += ", propputref"; break;
    case Accessor::Method: break;
  }
  if (m.uiDefault) attrs += ", uidefault";
  if (!m.helpString.empty()) attrs += ", helpstring(" + Quoted(m.helpString) + ")";

  std::string params;
  switch (f.accessor) {
    case Accessor::Get: params = "[out, retval] " + std::string(IdlType(m.type)) + "*"; break;
    case Accessor::Put:
    case Accessor::PutRef: params = "[in] " + std::string(IdlType(m.type)); break;
    case Accessor::Method: break;
  }

  if (m.type == TypeRef::MousePointer && f.accessor == Accessor::Get) {
    out += kIndent2;
    out += "// the container runtime's mouse pointer enumeration, carried as its 32-bit value\n";
  }
  out += kIndent2;
  out += "[" + attrs + "]  // slot " + std::to_string(f.slot) + "\n";
  out += kIndent2;
  out += "HRESULT " + std::string(m.name) + "(" + params + ");\n";
}

void WriteEvent(std::string& out, const EventInfo& e) {
  std::string attrs = "id(" + Hex(e.dispid) + ")";
  if (e.uiDefault) attrs += ", uidefault";
  std::string params;
  for (std::size_t i = 0; i < e.parameters.size(); ++i) {
    if (i > 0) params += ", ";
    params += "[in, out] " + std::string(IdlType(e.parameters[i].type)) + "* " + std::string(e.parameters[i].name);
  }
  out += kIndent3;
  out += "[" + attrs + "]\n";
  out += kIndent3;
  out += "void " + std::string(e.name) + "(" + params + ");\n";
}

void WriteInterface(std::string& out, const InterfaceInfo& i) {
  WriteAttributes(out, kIndent1, InterfaceAttributes(i));
  if (i.kind == InterfaceKind::DispatchOnly) {
    out += kIndent1;
    out += "dispinterface " + std::string(i.name) + " {\n";
    out += kIndent2;
    out += "properties:\n";
    out += kIndent2;
    out += "methods:\n";
    if (i.source) {
      for (const auto& e : Events()) WriteEvent(out, e);
    }
  } else {
    out += kIndent1;
    out += "interface " + std::string(i.name) + " : IDispatch {\n";
    if (i.name == "_KivInput") {
      for (const auto& f : Functions()) WriteFunction(out, f);
    }
  }
  out += kIndent1;
  out += "};\n\n";
}

void WriteClass(std::string& out, const ClassInfo& c) {
  std::vector<std::string> attrs{Uuid(c.guid)};
  if (c.control) attrs.emplace_back("control");
  WriteAttributes(out, kIndent1, attrs);
  out += kIndent1;
  out += "coclass " + std::string(c.name) + " {\n";
  for (const auto& ci : c.interfaces) {
    const InterfaceInfo* info = FindInterface(ci.name);
    const bool dispOnly = info != nullptr && info->kind == InterfaceKind::DispatchOnly;
    std::string flags = ci.isDefault ? "default" : "";
    if (ci.isSource) flags += flags.empty() ? "source" : ", source";
    out += kIndent2;
    if (!flags.empty()) out += "[" + flags + "] ";
    out += (dispOnly ? "dispinterface " : "interface ") + std::string(ci.name) + ";\n";
  }
  out += kIndent1;
  out += "};\n";
}

}  // namespace

std::string WriteIdl() {
  const LibraryInfo& lib = Library();
  std::string out;
  out += "// Type library " + std::string(lib.name) + ": the classes, interfaces and enumerations of the\n";
  out += "// KivInput control.\n\n";

  std::vector<std::string> attrs{
      Uuid(lib.guid),
      "version(" + std::to_string(lib.majorVersion) + "." + std::to_string(lib.minorVersion) + ")",
      "lcid(" + std::to_string(lib.lcid) + ")",
      "helpstring(" + Quoted(lib.helpString) + ")",
  };
  if (lib.containsControls) attrs.emplace_back("control");
  WriteAttributes(out, "", attrs);
  out += "library " + std::string(lib.name) + "\n{\n";
  for (const auto& imp : lib.imports) {
    out += kIndent1;
    out += "importlib(" + Quoted(imp) + ");\n";
  }
  out += "\n";

  for (const auto& i : Interfaces()) {
    out += kIndent1;
    out += (i.kind == InterfaceKind::DispatchOnly ? "dispinterface " : "interface ") + std::string(i.name) + ";\n";
  }
  out += "\n";

  for (const auto& e : Enumerations()) WriteEnumeration(out, e);
  for (const auto& i : Interfaces()) WriteInterface(out, i);
  const auto classes = Classes();
  for (std::size_t c = 0; c < classes.size(); ++c) {
    WriteClass(out, classes[c]);
    if (c + 1 < classes.size()) out += "\n";
  }
  out += "};\n";
  return out;
}

}  // namespace kiv::typelib
