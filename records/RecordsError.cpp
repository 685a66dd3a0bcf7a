#include <kivinput/records/RecordsError.h>

namespace kiv::records {

std::string_view ErrorKindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Connection: return "connection";
    case ErrorKind::Busy: return "busy";
    case ErrorKind::NoSuchTable: return "no such table";
    case ErrorKind::NoSuchRecord: return "no such record";
    case ErrorKind::NoSuchColumn: return "no such column";
    case ErrorKind::TypeMismatch: return "type mismatch";
    case ErrorKind::BadValue: return "bad value";
    case ErrorKind::BadName: return "bad name";
    case ErrorKind::Storage: return "storage";
  }
  return "storage";
}

}  // namespace kiv::records
