#include <kivinput/tui/FormView.h>

#include <algorithm>
#include <string>

#include <kivinput/tui/TerminalEditSlot.h>
#include <kivinput/tui/TerminalSession.h>
#include <kivinput/tui/TerminalText.h>
#include <kivinput/values/DateOrder.h>
#include "tui/TerminalColors.h"

#include <curses.h>

namespace kiv::tui {

namespace {

// Draws up to `width` cells of `cells` at the window's cursor.
void PutCells(WINDOW* w, const std::u32string& cells, int width, attr_t attr, short pair) {
  cchar_t cc;
  for (int i = 0; i < width; ++i) {
    wchar_t wc[2] = {static_cast<std::size_t>(i) < cells.size() ? static_cast<wchar_t>(cells[static_cast<std::size_t>(i)])
                                                               : L' ',
                     L'\0'};
    setcchar(&cc, wc, attr, pair, nullptr);
    wadd_wch(w, &cc);
  }
}

void PutLine(WINDOW* w, int row, const std::u32string& left, const std::u32string& right, attr_t attr) {
  const int width = getmaxx(w);
  std::u32string line = left;
  if (line.size() < static_cast<std::size_t>(width)) line.resize(static_cast<std::size_t>(width), U' ');
  if (right.size() + 1 < static_cast<std::size_t>(width) && left.size() + right.size() + 1 < line.size()) {
    line.replace(line.size() - right.size() - 1, right.size(), right);
  }
  wmove(w, row, 0);
  PutCells(w, line, width, attr, 0);
}

// " " and the text's cells (built by appending: g++ 12 warns wrongly about
// the concatenation of a literal and a temporary).
std::u32string Leading(TextView text) {
  std::u32string s(1, U' ');
  s += ToCells(text).cells;
  return s;
}

}  // namespace

FormView::FormView(TerminalForm& form) : form_(form) { Layout(); }

FormView::~FormView() {
  if (pad_ != nullptr) delwin(pad_);
}

void FormView::Layout() {
  placed_.clear();
  labels_.clear();
  rows_ = 1;
  cols_ = 1;
  auto extend = [&](const GridRect& g) {
    rows_ = std::max(rows_, g.row + 1);
    cols_ = std::max(cols_, g.Right() + 1);  // room for a focused field's "]"
  };
  for (TerminalControl* c : form_.Controls()) {
    const GridRect g = ToGrid(c->Place());
    placed_.push_back({c, dynamic_cast<TerminalEditSlot*>(c), g, 0});
    extend(g);
  }
  for (const TerminalLabel& l : form_.Labels()) {
    const GridRect g = ToGrid(l.place);
    labels_.emplace_back(g, l.caption);
    extend(g);
  }
  occupied_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), false);
  auto occupy = [&](const GridRect& g) {
    for (int c = g.col; c < g.Right(); ++c) occupied_[static_cast<std::size_t>(g.row * cols_ + c)] = true;
  };
  for (const Placed& p : placed_) occupy(p.grid);
  for (const auto& l : labels_) occupy(l.first);
  if (pad_ != nullptr) delwin(pad_);
  pad_ = newpad(rows_, cols_);
}

bool FormView::Free(int row, int col) const {
  return row >= 0 && row < rows_ && col >= 0 && col < cols_ &&
         !occupied_[static_cast<std::size_t>(row * cols_ + col)];
}

short FormView::PairFor(int fg, int bg) {
  const auto key = std::make_pair(fg, bg);
  if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
  const auto next = static_cast<int>(pairs_.size()) + 1;
  if (next >= COLOR_PAIRS || next > 32767) return 0;
  init_pair(static_cast<short>(next), static_cast<short>(fg), static_cast<short>(bg));
  pairs_.emplace(key, static_cast<short>(next));
  return static_cast<short>(next);
}

GridRect FormView::GridOf(const TerminalControl& control) const {
  for (const Placed& p : placed_) {
    if (p.control == &control) return p.grid;
  }
  return {};
}

void FormView::DrawField(Placed& p, bool focused, bool whole) {
  MaskedEditBox& box = p.slot->Box();
  ToCells(box.TextRef(), cells_);
  const Cells& text = cells_;
  const std::size_t caret = text.CellOf(box.Caret());
  const std::size_t anchor = text.CellOf(box.Anchor());
  const auto width = static_cast<std::size_t>(p.grid.cols);
  // Scrolled by columns; the caret's column is that of its cell.
  p.offset = focused ? ScrollToCaret(p.offset, text.columns[caret], text.Width(), width) : 0;

  attr_t attr = A_NORMAL;
  short pair = 0;
  if (has_colors()) {
    const OleColor fore = box.GetForeColor(), back = box.GetBackColor();
    if (p.pair < 0 || p.fore != fore || p.back != back) {
      p.pair = PairFor(NearestTerminalColor(fore, COLORS), NearestTerminalColor(back, COLORS));
      p.fore = fore;
      p.back = back;
    }
    pair = p.pair;
  } else {
    attr |= A_UNDERLINE;
  }
  if (focused) attr |= A_BOLD;
  if (!box.IsEnabled()) attr |= A_DIM;
  const std::size_t selBegin = std::min(caret, anchor), selEnd = std::max(caret, anchor);

  // The field's columns as they should show.
  std::vector<FieldCell>& next = next_;
  next.clear();
  const auto put = [&](char32_t c, bool selected) { next.push_back({c, selected ? (attr | A_REVERSE) : attr, pair}); };
  for (std::size_t i = 0; i < text.cells.size() && next.size() < width; ++i) {
    const std::size_t from = text.columns[i], to = text.columns[i + 1];
    if (to <= p.offset) continue;
    const bool selected = focused && i >= selBegin && i < selEnd;
    if (from < p.offset || to - p.offset > width) {
      // A wide character cut by an edge of the field: blanks for its part.
      for (std::size_t c = std::max(from, p.offset); c < to && next.size() < width; ++c) put(U' ', selected);
      continue;
    }
    put(text.cells[i], selected);
    for (std::size_t c = from + 1; c < to; ++c) put(0, selected);  // the wide character's second column
  }
  while (next.size() < width) put(U' ', false);

  // The columns that differ from the pad's; none when nothing shows
  // differently. The first is never a wide character's second column: that
  // one differs only with its first.
  std::size_t first = 0, end = width;
  if (!whole && p.drawn.size() == width) {
    while (first < width && next[first] == p.drawn[first]) ++first;
    while (end > first && next[end - 1] == p.drawn[end - 1]) --end;
  } else {
    whole = true;
  }
  if (first < end) {
    cchar_t cc;
    wmove(pad_, p.grid.row, p.grid.col + static_cast<int>(first));
    for (std::size_t c = first; c < end; ++c) {
      if (next[c].ch == 0) continue;  // drawn with its first column
      wchar_t wc[2] = {static_cast<wchar_t>(next[c].ch), L'\0'};
      setcchar(&cc, wc, static_cast<attr_t>(next[c].attr), next[c].pair, nullptr);
      wadd_wch(pad_, &cc);
    }
    touched_.push_back({p.grid.row, p.grid.col + static_cast<int>(first), p.grid.col + static_cast<int>(end) - 1});
  }
  if (whole) {
    const auto mark = [&](int col, const wchar_t* ch) {
      if (!Free(p.grid.row, col)) return;
      mvwaddwstr(pad_, p.grid.row, col, focused ? ch : L" ");
      touched_.push_back({p.grid.row, col, col});
    };
    mark(p.grid.col - 1, L"[");
    mark(p.grid.Right(), L"]");
  }
  p.drawn.swap(next);
  p.slot->Drawn();
}

namespace {

// A button's face, "[ Caption ]", and the blank cells before it that centre
// it in the button's width.
std::pair<std::u32string, int> ButtonFace(const TerminalControl& control, int cols) {
  std::u32string face = U"[";
  face += Leading(static_cast<const TerminalButton&>(control).Caption());
  face += U" ]";
  const int before = static_cast<int>(face.size()) < cols ? (cols - static_cast<int>(face.size())) / 2 : 0;
  return {face, before};
}

}  // namespace

void FormView::DrawButton(const Placed& p, bool focused) {
  const auto [face, before] = ButtonFace(*p.control, p.grid.cols);
  wmove(pad_, p.grid.row, p.grid.col);
  PutCells(pad_, std::u32string(static_cast<std::size_t>(before), U' '), before, A_NORMAL, 0);
  PutCells(pad_, face, std::min(p.grid.cols - before, static_cast<int>(face.size())), focused ? (A_REVERSE | A_BOLD) : A_NORMAL, 0);
}

void FormView::DrawForm() {
  werase(pad_);
  for (const auto& [grid, caption] : labels_) {
    wmove(pad_, grid.row, grid.col);
    PutCells(pad_, ToCells(caption).cells, grid.cols, A_NORMAL, 0);
  }
  const TerminalControl* focused = form_.Focused();
  for (Placed& p : placed_) {
    if (p.slot != nullptr) {
      DrawField(p, p.control == focused, true);
    } else {
      DrawButton(p, p.control == focused);
    }
  }
}

void FormView::DrawLines() {
  // Drawn again only when what they show has changed: most keys change
  // neither.
  const int rows = getmaxy(stdscr);
  const bool changed = form_.Changed();
  if (full_ || changed != paintedChanged_) {
    std::u32string title = Leading(form_.Caption());
    if (changed) title += U" (changed)";
    PutLine(stdscr, 0, title, U"", A_REVERSE);
    paintedChanged_ = changed;
  }
  const bool records = !form_.RecordLine().empty();
  if (rows < 2 || (!full_ && form_.Status() == paintedStatus_ && form_.RecordLine() == paintedRecordLine_)) return;
  std::u32string status = !form_.Status().empty() ? Leading(form_.Status())
                          : records             ? U" F1 Keys  F2 Save  F9 Submit  F10 Quit"
                                                : U" F1 Keys  F2 Save  F10 Quit";
  std::u32string where;
  if (records) {
    where = ToCells(form_.RecordLine()).cells;
    where += U"  ";
  }
  if (TerminalControl* f = form_.Focused()) {
    const TerminalLabel* label = form_.LabelOf(*f);
    Text shown = label != nullptr ? label->caption : f->StoredName();
    // A date field: the order of its parts under the settings in force.
    if (auto* slot = dynamic_cast<TerminalEditSlot*>(f); slot != nullptr && slot->Field().GetTypeInput() == ccDate) {
      shown += u" (" + values::DateOrderWords(form_.PlatformServices().Settings()) + u")";
    }
    where += ToCells(shown).cells;
  }
  // The record line must show: on a narrow line the keys are shortened, and
  // then the label goes.
  const auto cols = static_cast<std::size_t>(std::max(getmaxx(stdscr), 0));
  if (records && form_.Status().empty() && status.size() + where.size() + 2 > cols) status = U" F1 Keys  F9 Submit";
  if (records && status.size() + where.size() + 2 > cols) where = ToCells(form_.RecordLine()).cells;
  PutLine(stdscr, rows - 1, status, where, A_REVERSE);
  paintedStatus_ = form_.Status();
  paintedRecordLine_ = form_.RecordLine();
}

void FormView::ScrollIntoView(int row, int firstCol, int endCol) {
  const int viewRows = std::max(0, getmaxy(stdscr) - 2);
  const int viewCols = getmaxx(stdscr);
  if (row < top_) top_ = row;
  if (viewRows > 0 && row >= top_ + viewRows) top_ = row - viewRows + 1;
  if (endCol - firstCol > viewCols) endCol = firstCol + viewCols;
  if (firstCol < left_) left_ = firstCol;
  if (viewCols > 0 && endCol > left_ + viewCols) left_ = endCol - viewCols;
  top_ = std::clamp(top_, 0, std::max(0, rows_ - viewRows));
  left_ = std::clamp(left_, 0, std::max(0, cols_ - viewCols));
}

void FormView::Compose() {
  const int rows = getmaxy(stdscr), cols = getmaxx(stdscr);
  const TerminalControl* focused = form_.Focused();
  if (rows != screenRows_ || cols != screenCols_ || focused != paintedFocus_) full_ = true;
  if (full_) {
    werase(stdscr);
    DrawForm();
  } else {
    for (Placed& p : placed_) {
      if (p.slot != nullptr && p.slot->NeedsDrawing()) DrawField(p, p.control == focused, false);
    }
  }
  DrawLines();
  // The cursor: at the caret of the focused field, on a focused button's face.
  int cursorRow = -1, cursorCol = -1;
  for (const Placed& p : placed_) {
    if (p.control != focused) continue;
    cursorRow = p.grid.row;
    if (p.slot != nullptr) {
      ToCells(p.slot->Box().TextRef(), cells_);
      const Cells& text = cells_;
      cursorCol = p.grid.col + static_cast<int>(text.ColumnOf(p.slot->Box().Caret())) - static_cast<int>(p.offset);
      ScrollIntoView(p.grid.row, p.grid.col - 1, p.grid.Right() + 1);
      ScrollIntoView(p.grid.row, cursorCol, cursorCol + 1);
    } else {
      cursorCol = p.grid.col + ButtonFace(*p.control, p.grid.cols).second;
      ScrollIntoView(p.grid.row, p.grid.col, p.grid.Right());
    }
  }
  const int viewRows = std::min(rows - 2, rows_ - top_);
  const int viewCols = std::min(cols, cols_ - left_);
  // The title and status lines when drawn (a key mostly changes neither);
  // the screen's cursor then comes from the pad.
  if (full_ || is_wintouched(stdscr) || viewRows <= 0 || viewCols <= 0) wnoutrefresh(stdscr);
  if (viewRows > 0 && viewCols > 0) {
    if (cursorRow >= 0) {
      wmove(pad_, cursorRow, cursorCol);
      curs_set(1);
    } else {
      curs_set(0);
    }
    CopyPad(full_ || top_ != paintedTop_ || left_ != paintedLeft_ || viewRows != paintedViewRows_ ||
                viewCols != paintedViewCols_,
            getcury(pad_), getcurx(pad_), viewRows, viewCols);
  }
  touched_.clear();
  paintedTop_ = top_;
  paintedLeft_ = left_;
  paintedViewRows_ = viewRows;
  paintedViewCols_ = viewCols;
  screenRows_ = rows;
  screenCols_ = cols;
  paintedFocus_ = focused;
  full_ = false;
}

// The pad's view onto the virtual screen. After a full draw, a scroll or a
// resize every cell of the view is copied; otherwise only the cells drawn
// since (a key redraws the columns of one field it changed, not the rows of
// the view), and last the cell of the pad's cursor, which places the
// screen's.
void FormView::CopyPad(bool whole, int cursorRow, int cursorCol, int viewRows, int viewCols) {
  if (whole) {
    pnoutrefresh(pad_, top_, left_, 1, 0, viewRows, viewCols - 1);
    return;
  }
  const auto copy = [&](int row, int first, int last) {
    first = std::max(first, left_);
    last = std::min(last, left_ + viewCols - 1);
    if (row < top_ || row >= top_ + viewRows || first > last) return;
    pnoutrefresh(pad_, row, first, 1 + row - top_, first - left_, 1 + row - top_, last - left_);
  };
  // One copy a row (a copy takes the row's changes in the pad with it); the
  // cursor's cell last, with the cells drawn on its row.
  std::sort(touched_.begin(), touched_.end(), [](const Touched& a, const Touched& b) { return a.row < b.row; });
  Touched last{cursorRow, cursorCol, cursorCol};
  for (std::size_t i = 0; i < touched_.size();) {
    Touched span = touched_[i];
    for (++i; i < touched_.size() && touched_[i].row == span.row; ++i) {
      span.first = std::min(span.first, touched_[i].first);
      span.last = std::max(span.last, touched_[i].last);
    }
    if (span.row == cursorRow) {
      last.first = std::min(last.first, span.first);
      last.last = std::max(last.last, span.last);
    } else {
      copy(span.row, span.first, span.last);
    }
  }
  copy(last.row, last.first, last.last);
}

void FormView::Paint() {
  Compose();
  TerminalSession::Update();
}

int FormView::FocusedScreenRow() const {
  const TerminalControl* focused = form_.Focused();
  if (focused == nullptr) return -1;
  const int row = GridOf(*focused).row - top_ + 1;
  return row >= 1 && row <= getmaxy(stdscr) - 2 ? row : -1;
}

FormView::Hit FormView::At(int screenRow, int screenCol) const {
  const int row = screenRow - 1 + top_, col = screenCol + left_;
  if (screenRow < 1 || screenRow > getmaxy(stdscr) - 2) return {};
  for (const Placed& p : placed_) {
    if (p.grid.row != row || col < p.grid.col || col >= p.grid.Right()) continue;
    Hit hit{p.control, std::nullopt};
    if (p.slot != nullptr) {
      const Cells text = ToCells(p.slot->Box().TextRef());
      hit.caret = text.UnitAtColumn(p.offset + static_cast<std::size_t>(col - p.grid.col));
    }
    return hit;
  }
  return {};
}

}  // namespace kiv::tui
