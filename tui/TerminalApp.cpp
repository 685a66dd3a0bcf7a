#include <kivinput/tui/TerminalApp.h>

#include <algorithm>
#include <iterator>
#include <string>

#include <kivinput/platform/interfaces/ControlSite.h>
#include <kivinput/tui/TerminalSession.h>
#include <kivinput/tui/TerminalText.h>

#include <curses.h>

namespace kiv::tui {

namespace {

// Words of `text` in lines of at most `width` cells; a longer word is cut.
// A text that fits is kept as it is, its runs of blanks included.
std::vector<std::u32string> Wrap(const std::u32string& text, std::size_t width) {
  if (text.size() <= width && text.find_first_of(U"\r\n") == std::u32string::npos) return {text};
  std::vector<std::u32string> lines;
  std::u32string line;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == U'\n' || text[i] == U'\r') {
      lines.push_back(line);
      line.clear();
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != U' ' && text[end] != U'\n' && text[end] != U'\r') ++end;
    std::u32string word = text.substr(i, end - i);
    while (word.size() > width) {
      if (!line.empty()) lines.push_back(line);
      lines.push_back(word.substr(0, width));
      line.clear();
      word.erase(0, width);
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += U' ';
    line += word;
    i = end;
    while (i < text.size() && text[i] == U' ') ++i;
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

void Put(WINDOW* w, int row, int col, const std::u32string& text, attr_t attr) {
  cchar_t cc;
  wmove(w, row, col);
  for (const char32_t c : text) {
    if (getcurx(w) >= getmaxx(w) - 1) break;  // the border stays
    wchar_t wc[2] = {static_cast<wchar_t>(c), L'\0'};
    setcchar(&cc, wc, attr, 0, nullptr);
    wadd_wch(w, &cc);
  }
}

char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

// How long the rest of a paste may keep us waiting between two reads; a
// terminal silent for longer has ended it.
constexpr int kPasteWaitMs = 500;
constexpr std::size_t kMaxBatch = 65536;

}  // namespace

TerminalApp::TerminalApp(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}

TerminalApp::~TerminalApp() = default;

void TerminalApp::SetForm(std::unique_ptr<TerminalForm> form) {
  view_.reset();
  records_.reset();
  form_ = std::move(form);
}

void TerminalApp::OpenRecords(const std::string& where, const persistence::FormRecordSpec& record) {
  records_.reset();
  form_->SetRecordsKept(false);
  form_->SetRecordLine({});
  std::vector<recordform::RecordField> fields;
  for (TerminalControl* c : form_->Controls()) {
    if (auto* slot = dynamic_cast<TerminalEditSlot*>(c)) fields.push_back({slot->StoredName(), &slot->Field()});
  }
  records_ = recordform::RecordSession::Open(where, record, std::move(fields));
  for (TerminalControl* c : form_->Controls()) {
    auto* button = dynamic_cast<TerminalButton*>(c);
    if (button != nullptr && records_->IsSubmitButton(button->StoredName())) {
      button->onClick = [this] { SubmitRecord(); };
    }
  }
  form_->SetRecordsKept(true);
  form_->SetRecordLine(records_->Position());
}

void TerminalApp::ShowOutcome(const recordform::RecordOutcome& outcome) {
  // The position is the record line's already.
  if (!outcome.message.empty() && outcome.message != records_->Position()) form_->SetStatus(outcome.message);
  form_->SetRecordLine(records_->Position());
  if (view_ != nullptr) view_->Invalidate();
}

// Each runs inside the key or the click that asked for it.
void TerminalApp::SubmitRecord() {
  if (records_ != nullptr) ShowOutcome(records_->Submit());
}

void TerminalApp::MoveRecord(recordform::RecordMove move) {
  if (records_ == nullptr) return;
  // A move away from an entry not stored asks first, No selected: Enter
  // keeps the entry, and the focus where it was.
  ShowOutcome(records_->Move(
      move, [this](const Text& question) { return Dialog(u"Descartar", {question}, {u"Sí", u"No"}, false, 1) == 0; }));
}

void TerminalApp::DeleteRecord() {
  if (records_ == nullptr) return;
  // No selected at first, as the desktop runner's question: Enter deletes nothing.
  ShowOutcome(records_->Delete(
      [this](const Text& question) { return Dialog(u"Borrar", {question}, {u"Sí", u"No"}, false, 1) == 0; }));
}

void TerminalApp::Run() {
  view_ = std::make_unique<FormView>(*form_);
  form_->Start();
  while (!quit_) {
    view_->Paint();
    for (const TerminalEvent& e : ReadEvents()) {
      Deliver(e);
      if (quit_) break;
    }
    if (!quit_) form_->Idle();
  }
}

std::vector<TerminalEvent> TerminalApp::ReadEvents() {
  std::vector<TerminalEvent> events = decoder_.Decode(ReadBatch(-1));
  while (decoder_.Waiting()) {
    const std::vector<TerminalInput> more = ReadBatch(kPasteWaitMs);
    std::vector<TerminalEvent> next = more.empty() ? decoder_.Flush() : decoder_.Decode(more);
    events.insert(events.end(), std::make_move_iterator(next.begin()), std::make_move_iterator(next.end()));
  }
  return events;
}

std::vector<TerminalInput> TerminalApp::ReadBatch(int waitMs) {
  std::vector<TerminalInput> batch;
  wint_t ch = 0;
  timeout(waitMs);
  // At most so much at once: the rest of a long paste is the next batch.
  while (batch.size() < kMaxBatch) {
    const int r = get_wch(&ch);
    if (r == ERR) break;  // nothing more at once (or an interrupted wait)
    batch.push_back(r == KEY_CODE_YES ? TerminalInput::Key(static_cast<int>(ch))
                                      : TerminalInput::Char(static_cast<char32_t>(ch)));
    timeout(0);  // what the terminal has sent with it
  }
  timeout(-1);
  return batch;
}

void TerminalApp::Deliver(const TerminalEvent& event) {
  switch (event.command) {
    case Command::Key:
      form_->SetStatus({});
      if (records_ != nullptr && (event.key.keyCode == vk::PageUp || event.key.keyCode == vk::PageDown)) {
        using recordform::RecordMove;
        const bool shift = (event.key.shift & keymod::Shift) != 0;
        const RecordMove move = event.key.keyCode == vk::PageUp ? (shift ? RecordMove::First : RecordMove::Previous)
                                                                : (shift ? RecordMove::Last : RecordMove::Next);
        form_->ToolkitEvent([&] { MoveRecord(move); });
        break;
      }
      form_->Key(event.key);
      break;
    case Command::Submit:
      form_->SetStatus({});
      form_->ToolkitEvent([this] { SubmitRecord(); });
      break;
    case Command::DeleteRecord:
      form_->SetStatus({});
      form_->ToolkitEvent([this] { DeleteRecord(); });
      break;
    case Command::Mouse: Click(); break;
    case Command::Help: ShowKeys(); break;
    case Command::Save: Save(); break;
    case Command::Quit: Quit(); break;
    case Command::Resize: view_->Invalidate(); break;
    case Command::Paste:
      form_->SetStatus(event.cut ? u"Only the first " + FromUtf8(std::to_string(kMaxPaste)) +
                                       u" characters of the paste were taken"
                                 : Text());
      form_->Paste(event.pasted);
      break;
  }
}

void TerminalApp::Click() {
  MEVENT ev{};
  if (getmouse(&ev) != OK || (ev.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) == 0) return;
  const FormView::Hit hit = view_->At(ev.y, ev.x);
  if (hit.control == nullptr) return;
  form_->SetStatus({});
  form_->Click(*hit.control, hit.caret);
}

void TerminalApp::Save() {
  if (!file_) {
    form_->SetStatus(u"This form has no file: start kivinput-tui with a FILE to save");
    return;
  }
  form_->Save(*file_);
}

void TerminalApp::Quit() {
  // An entry not stored is asked about first (No selected, so that Enter
  // loses nothing), the form file after it.
  if (records_ != nullptr && records_->HasUnsavedEntry() &&
      Dialog(u"Salir", {recordform::RecordSession::UnsavedEntryQuestion()}, {u"Sí", u"No"}, false, 1) != 0) {
    return;
  }
  if (!form_->Changed()) {
    quit_ = true;
    return;
  }
  if (!file_) {
    quit_ = Dialog(u"Quit", {u"The form has changes that cannot be saved.", u"Quit anyway?"}, {u"Quit", u"Cancel"},
                   false) == 0;
    return;
  }
  switch (Dialog(u"Quit", {u"The form has unsaved changes.", u"Save them before quitting?"},
                 {u"Yes", u"No", u"Cancel"}, false)) {
    case 0: quit_ = form_->Save(*file_); break;
    case 1: quit_ = true; break;
    default: break;
  }
}

void TerminalApp::ShowKeys() {
  std::vector<Text> keys{u"Tab, Shift+Tab      next, previous control",
                         u"Enter               next control; on a button, click it",
                         u"Space               click a button",
                         u"Arrows, Home, End   move the caret; with Shift, select",
                         u"Backspace, Delete   delete",
                         u"Ctrl+C, X, V        copy, cut, paste",
                         u"Ctrl+Z, Ctrl+Y      undo, redo",
                         u"Ctrl+A              select all",
                         u"Mouse               click a field or a button",
                         u"F2                  save the form"};
  if (records_ != nullptr) {
    const Text& button = records_->Record().submitButton;
    keys.push_back(button.empty() ? Text(u"F9                  submit the record")
                                  : u"F9                  submit the record, as " + button + u" does");
    keys.push_back(u"PgUp, PgDn          previous, next record");
    keys.push_back(u"Shift+PgUp, PgDn    first, last record");
    keys.push_back(u"F8                  delete the shown record (asks first)");
  }
  keys.push_back(u"F10, Ctrl+Q         quit");
  Dialog(u"Keys", keys, {u"OK"}, false);
}

std::int32_t TerminalApp::MessageBox(const Text& prompt, std::int32_t style, const Text& caption) {
  // The prompt and the caption come from the program or its file: their
  // control characters show escaped.
  Dialog(EscapeControls(caption), {EscapeControls(prompt)}, {u"OK"}, (style & msgbox::Information) != 0);
  return msgbox::AnswerOk;
}

std::size_t TerminalApp::Dialog(const Text& caption, const std::vector<Text>& lines, const std::vector<Text>& buttons,
                                bool information, std::size_t selected) {
  if (view_ == nullptr || buttons.empty()) return 0;  // no screen yet: the first answer
  const std::u32string mark = information ? U"(i)  " : U"";
  if (selected >= buttons.size()) selected = 0;
  std::size_t chosen = buttons.size();
  while (chosen == buttons.size()) {
    const int rows = getmaxy(stdscr), cols = getmaxx(stdscr);
    // The text wrapped to the screen, the buttons on one row.
    const std::size_t textWidth = static_cast<std::size_t>(std::max(10, std::min(cols - 8, 64))) - mark.size();
    std::vector<std::u32string> text;
    for (const Text& l : lines) {
      for (std::u32string& w : Wrap(ToCells(l).cells, textWidth)) text.push_back(std::move(w));
    }
    std::u32string buttonRow;
    std::vector<std::pair<int, int>> buttonCols;  // first and one past the last column of each
    for (const Text& b : buttons) {
      if (!buttonRow.empty()) buttonRow += U"  ";
      const int start = static_cast<int>(buttonRow.size());
      buttonRow += U"[ ";
      buttonRow += ToCells(b).cells;
      buttonRow += U" ]";
      buttonCols.emplace_back(start, static_cast<int>(buttonRow.size()));
    }
    std::size_t inner = std::max(buttonRow.size(), ToCells(caption).cells.size() + 2);
    for (const auto& t : text) inner = std::max(inner, mark.size() + t.size());
    // Lines that the screen has no room for are left out.
    if (rows > 5 && text.size() > static_cast<std::size_t>(rows - 5)) {
      text.resize(static_cast<std::size_t>(rows - 5));
      text.back() = U"...";
    }
    const int height = std::min(rows, static_cast<int>(text.size()) + 5);
    const int width = std::min(cols, static_cast<int>(inner) + 6);
    // Centred, but moved off the focused field's row when there is room, so
    // that the entry it is about stays in view.
    int top = std::max(0, (rows - height) / 2);
    const int left = std::max(0, (cols - width) / 2);
    view_->Compose();
    if (const int fieldRow = view_->FocusedScreenRow(); fieldRow >= top && fieldRow < top + height) {
      if (fieldRow + 2 + height <= rows - 1) {
        top = fieldRow + 2;
      } else if (fieldRow - 1 - height >= 1) {
        top = fieldRow - 1 - height;
      }
    }
    const int buttonsLeft = std::max(1, (width - static_cast<int>(buttonRow.size())) / 2);

    WINDOW* w = newwin(height, width, top, left);
    if (w != nullptr) {
      werase(w);
      box(w, 0, 0);
      std::u32string title(1, U' ');
      title += ToCells(caption).cells;
      title += U' ';
      Put(w, 0, std::max(1, (width - static_cast<int>(title.size())) / 2), title, A_BOLD);
      for (std::size_t i = 0; i < text.size() && 2 + static_cast<int>(i) < height - 2; ++i) {
        Put(w, 2 + static_cast<int>(i), 3, (i == 0 ? mark : std::u32string(mark.size(), U' ')) + text[i], A_NORMAL);
      }
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto [from, to] = buttonCols[i];
        Put(w, height - 2, buttonsLeft + from, buttonRow.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)),
            i == selected ? (A_REVERSE | A_BOLD) : A_NORMAL);
      }
      wmove(w, height - 2, buttonsLeft + buttonCols[selected].first + 2);
      wnoutrefresh(w);
    }
    TerminalSession::Update();
    for (const TerminalEvent& e : ReadEvents()) {
      if (e.command == Command::Resize) {
        view_->Invalidate();
      } else if (e.command == Command::Mouse) {
        MEVENT ev{};
        if (getmouse(&ev) == OK && (ev.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) != 0 && ev.y == top + height - 2) {
          const int col = ev.x - left - buttonsLeft;
          for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (col >= buttonCols[i].first && col < buttonCols[i].second) chosen = i;
          }
        }
      } else if (e.command == Command::Key) {
        const KeyStroke& k = e.key;
        if (k.keyCode == vk::Return || k.keyCode == vk::Space) {
          chosen = selected;
        } else if (k.keyCode == vk::Escape) {
          chosen = buttons.size() - 1;
        } else if (k.keyCode == vk::Tab || k.keyCode == vk::Right) {
          const bool back = k.keyCode == vk::Tab && (k.shift & keymod::Shift) != 0;
          selected = (selected + (back ? buttons.size() - 1 : 1)) % buttons.size();
        } else if (k.keyCode == vk::Left) {
          selected = (selected + buttons.size() - 1) % buttons.size();
        } else if (k.ch != 0) {
          for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (!buttons[i].empty() && Lower(buttons[i][0]) == Lower(k.ch)) chosen = i;
          }
        }
      }
      if (chosen != buttons.size()) break;
    }
    if (w != nullptr) delwin(w);
    view_->Invalidate();
  }
  return chosen;
}

}  // namespace kiv::tui
