#include "tui/TerminalApp.h"

#include <algorithm>
#include <string>

#include "platform/ControlSite.h"
#include "tui/TerminalText.h"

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

}  // namespace

TerminalApp::TerminalApp(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}

TerminalApp::~TerminalApp() = default;

void TerminalApp::SetForm(std::unique_ptr<TerminalForm> form) {
  view_.reset();
  form_ = std::move(form);
}

void TerminalApp::Run() {
  view_ = std::make_unique<FormView>(*form_);
  form_->Start();
  while (!quit_) {
    view_->Paint();
    const std::vector<TerminalInput> batch = ReadBatch();
    for (const TerminalEvent& e : DecodeInput(batch)) {
      Deliver(e);
      if (quit_) break;
    }
  }
}

std::vector<TerminalInput> TerminalApp::ReadBatch() {
  std::vector<TerminalInput> batch;
  wint_t ch = 0;
  timeout(-1);
  for (;;) {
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
      form_->Key(event.key);
      break;
    case Command::Mouse: Click(); break;
    case Command::Help: ShowKeys(); break;
    case Command::Save: Save(); break;
    case Command::Quit: Quit(); break;
    case Command::Resize: view_->Invalidate(); break;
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
  Dialog(u"Keys",
         {u"Tab, Shift+Tab      next, previous control",
          u"Enter               next control; on a button, click it",
          u"Space               click a button",
          u"Arrows, Home, End   move the caret; with Shift, select",
          u"Backspace, Delete   delete",
          u"Ctrl+C, X, V        copy, cut, paste",
          u"Ctrl+Z, Ctrl+Y      undo, redo",
          u"Ctrl+A              select all",
          u"Mouse               click a field or a button",
          u"F2                  save the form",
          u"F10, Ctrl+Q         quit"},
         {u"OK"}, false);
}

std::int32_t TerminalApp::MessageBox(const Text& prompt, std::int32_t style, const Text& caption) {
  // The prompt and the caption come from the program or its file: their
  // control characters show escaped.
  Dialog(EscapeControls(caption), {EscapeControls(prompt)}, {u"OK"}, (style & msgbox::Information) != 0);
  return msgbox::AnswerOk;
}

std::size_t TerminalApp::Dialog(const Text& caption, const std::vector<Text>& lines, const std::vector<Text>& buttons,
                                bool information) {
  if (view_ == nullptr || buttons.empty()) return 0;  // no screen yet: the first answer
  const std::u32string mark = information ? U"(i)  " : U"";
  std::size_t selected = 0;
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
    doupdate();
    for (const TerminalEvent& e : DecodeInput(ReadBatch())) {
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
