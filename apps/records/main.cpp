// kivinput-records: the records the forms stored, for a person or a
// spreadsheet.
//
//   kivinput-records --db WHERE tables
//   kivinput-records --db WHERE list TABLE
//   kivinput-records --db WHERE export TABLE [--output FILE] [--bom]
//
// WHERE is a SQLite file or a postgresql:// URI, as the runners' --db takes.
// "list" shows the records in order of entry in aligned columns; "export"
// writes them as CSV (RFC 4180, UTF-8; dates and times in ISO form, real
// numbers with their exact digits) to standard output or to FILE, which is
// replaced whole or not at all. --bom starts the CSV with a UTF-8 byte order
// mark, which some spreadsheets need to read UTF-8.
//
// A SQLite file is only read: it may be one the user cannot write, in a
// folder that cannot be written, and nothing is created beside it or changed
// in it (a file whose write-ahead log holds records but lacks its index is
// refused, saying why).
//
// Exit status: 0 done, 1 the store or the file failed, 2 bad arguments.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <kivinput/records/CsvExport.h>
#include <kivinput/records/Store.h>

namespace {

namespace rec = kiv::records;

constexpr const char* kUsage =
    "usage: kivinput-records --db WHERE tables\n"
    "       kivinput-records --db WHERE list TABLE\n"
    "       kivinput-records --db WHERE export TABLE [--output FILE] [--bom]\n"
    "\n"
    "WHERE is a SQLite file or a postgresql:// URI (the runners' --db).\n"
    "  tables   the tables of records in the store\n"
    "  list     a table's records in order of entry\n"
    "  export   a table's records as CSV (RFC 4180, UTF-8) for a spreadsheet,\n"
    "           to standard output or to FILE; --bom starts it with a UTF-8 mark\n"
    "  --help, --version\n";

struct Arguments {
  std::optional<std::string> db;
  std::vector<std::string> words;
  std::optional<std::string> output;
  bool bom = false;
};

// A text that quotes the user or the store, for the terminal: its control
// characters escaped, so that none reaches the terminal raw.
std::string Shown(std::string_view text) { return kiv::EscapeControls(text); }

[[noreturn]] void Usage(const std::string& problem) {
  std::cerr << "kivinput-records: " << Shown(problem) << "\n" << kUsage;
  std::exit(2);
}

// Code points, for lining up columns (every character taken as one cell wide).
std::size_t Width(const std::string& utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// A value on one line: control characters as escapes.
std::string OneLine(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void List(rec::Store& store, const std::string& table) {
  const rec::TableSchema schema = store.Describe(table);
  const std::vector<rec::Record> records = store.FetchAll(table);
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> header{std::string(rec::kKeyColumn), std::string(rec::kEnteredColumn)};
  for (const rec::Column& c : schema.columns) header.push_back(c.name);
  lines.push_back(header);
  for (const rec::Record& r : records) {
    std::vector<std::string> line{std::to_string(r.key), r.entered};
    for (std::size_t i = 0; i < schema.columns.size(); ++i) {
      line.push_back(OneLine(rec::CellText(r.values.at(i).value, schema.columns[i].type)));
    }
    lines.push_back(std::move(line));
  }
  std::vector<std::size_t> widths(header.size(), 0);
  for (const auto& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], Width(line[i]));
  }
  for (const auto& line : lines) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
      out += line[i];
      if (i + 1 < line.size()) out += std::string(widths[i] - Width(line[i]) + 2, ' ');
    }
    std::cout << out << '\n';
  }
  std::cout << records.size() << (records.size() == 1 ? " record" : " records") << " in table \"" << table
            << "\"\n";
}

int Export(rec::Store& store, const std::string& table, const Arguments& args) {
  const rec::TableSchema schema = store.Describe(table);
  const std::vector<rec::Record> records = store.FetchAll(table);
  if (!args.output) {
    if (args.bom) std::cout << "\xEF\xBB\xBF";
    rec::WriteCsv(std::cout, schema, records);
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "kivinput-records: cannot write to standard output\n";
      return 1;
    }
    return 0;
  }
  // Written beside the file and put in its place once complete.
  const std::filesystem::path target(*args.output);
  const std::filesystem::path partial = target.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (out) {
      if (args.bom) out << "\xEF\xBB\xBF";
      rec::WriteCsv(out, schema, records);
      out.flush();
    }
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      std::cerr << "kivinput-records: cannot write \"" << Shown(*args.output) << "\"\n";
      return 1;
    }
  }
  std::error_code failed;
  std::filesystem::rename(partial, target, failed);
  if (failed) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    std::cerr << "kivinput-records: cannot write \"" << Shown(*args.output) << "\": " << failed.message() << "\n";
    return 1;
  }
  std::cerr << records.size() << (records.size() == 1 ? " record" : " records") << " of table \"" << Shown(table)
            << "\" written to \"" << Shown(*args.output) << "\"\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--version") {
      std::cout << "kivinput-records " << KIVINPUT_VERSION << '\n';
      return 0;
    }
    if (a == "--db" || a == "--output") {
      if (i + 1 >= argc) Usage(a + " needs a value");
      (a == "--db" ? args.db : args.output) = argv[++i];
    } else if (a == "--bom") {
      args.bom = true;
    } else if (a.rfind("--", 0) == 0) {
      Usage("unknown option " + a);
    } else {
      args.words.push_back(a);
    }
  }
  if (!args.db) Usage("--db names no store");
  if (args.words.empty()) Usage("no command given");
  const std::string& command = args.words.front();
  const std::size_t wanted = command == "tables" ? 1 : 2;
  if (command != "tables" && command != "list" && command != "export") Usage("unknown command " + command);
  if (args.words.size() != wanted) Usage(command + (wanted == 1 ? " takes no table" : " takes one table"));
  if ((args.output || args.bom) && command != "export") Usage("--output and --bom are for export");
  // A file the user names must exist: a mistyped name would otherwise be an
  // empty new store.
  const bool server = args.db->rfind("postgresql://", 0) == 0 || args.db->rfind("postgres://", 0) == 0;
  if (!server && !std::filesystem::exists(*args.db)) {
    std::cerr << "kivinput-records: there is no records file \"" << Shown(*args.db) << "\"\n";
    return 1;
  }
  try {
    // Only read: a file the user may not write (a copy handed over, a
    // folder mounted read only) is listed as it stands, and nothing is made
    // beside it.
    rec::StoreOptions options;
    options.readOnly = true;
    std::unique_ptr<rec::Store> store = rec::OpenStore(*args.db, options);
    if (command == "tables") {
      for (const std::string& t : store->Tables()) std::cout << t << '\n';
      return 0;
    }
    if (command == "list") {
      List(*store, args.words[1]);
      return 0;
    }
    return Export(*store, args.words[1], args);
  } catch (const rec::RecordsError& e) {
    std::cerr << "kivinput-records: " << Shown(e.what()) << '\n';
    return 1;
  }
}
