#include <kivinput/platform/container/HostRecords.h>

#include <ostream>

namespace kiv {

namespace {

std::string Quoted(TextView t) {
  std::string out(1, '"');
  out += ToUtf8(t);
  out += '"';
  return out;
}

}  // namespace

std::string Describe(const RaisedEvent& e) {
  switch (e.event) {
    case HostEvent::KeyDown: return "KeyDown(" + std::to_string(e.keyCode) + ", " + std::to_string(e.shift) + ")";
    case HostEvent::KeyPress: return "KeyPress(" + std::to_string(e.keyAscii) + ")";
    case HostEvent::KeyUp: return "KeyUp(" + std::to_string(e.keyCode) + ", " + std::to_string(e.shift) + ")";
    case HostEvent::Change: return "Change";
    case HostEvent::Error: return "Error(" + Quoted(e.code) + ", " + Quoted(e.message) + ")";
  }
  return "?";
}

std::string Describe(const MessageBoxCall& m) {
  return "MsgBox(" + Quoted(m.prompt) + ", " + std::to_string(m.style) + ", " + Quoted(m.caption) + " shown as " +
         Quoted(m.shownCaption) + ")";
}

std::string Describe(const FocusEvent& f) {
  return std::string(f.kind == FocusEvent::Got ? "GotFocus " : "LostFocus ") + ToUtf8(f.control) + " (active " +
         (f.activeControl.empty() ? std::string("none") : ToUtf8(f.activeControl)) + ")";
}

void PrintTo(const RaisedEvent& e, std::ostream* os) { *os << Describe(e); }
void PrintTo(const MessageBoxCall& m, std::ostream* os) { *os << Describe(m); }
void PrintTo(const FocusEvent& f, std::ostream* os) { *os << Describe(f); }

}  // namespace kiv
