#pragma once
// Draws a terminal form with ncurses and maps the screen back to its
// controls. The screen's first row is the title line (the form's caption),
// its last the status line (the latest Error event or failure, or the keys;
// at the right the form's record line when it keeps records, and the focused
// control's label), and the rows between show the
// form, laid out on the grid of FormGrid.h in a pad as large as the form.
// When the form is larger than that area it scrolls, so that the focused
// control, and in a field the caret, is in view; nothing is drawn outside
// the screen.
//
// A field shows its box's text as the box has it (prompt characters and
// literals included, no mask logic here), scrolled sideways to keep the caret
// in view; the focused field is bold between "[" and "]" (where those cells
// are free) with its selection in reverse video and the terminal's cursor at
// its caret. Its colours are the box's BackColor and ForeColor, mapped to the
// terminal's nearest colours (TerminalColors.h); a terminal without colours
// shows fields underlined. A focused button is in reverse video.
//
// Paint draws what changed since the last paint (everything after
// Invalidate, a resize or a focus move; otherwise, of the fields whose boxes
// changed, the columns that show differently) and updates the terminal with
// the cells drawn: a key costs the cells it changed, not the field's row.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/tui/FormGrid.h>
#include <kivinput/tui/TerminalForm.h>
#include <kivinput/tui/TerminalText.h>

struct _win_st;  // ncurses' WINDOW

namespace kiv::tui {

class KIVINPUT_TUI_EXPORT FormView {
 public:
  explicit FormView(TerminalForm& form);
  ~FormView();
  FormView(const FormView&) = delete;
  FormView& operator=(const FormView&) = delete;

  void Invalidate() { full_ = true; }
  // Draws and puts on the terminal (doupdate).
  void Paint();
  // Draws into the virtual screen without updating the terminal, for a
  // dialog drawn on top before the update.
  void Compose();

  // The control at a cell of the screen, and for a field the position in
  // its text (UTF-16) of that cell; no control when there is none.
  struct Hit {
    TerminalControl* control = nullptr;
    std::optional<std::size_t> caret;
  };
  Hit At(int screenRow, int screenCol) const;

  // Where a control is on the form's grid; the pad and its scroll position.
  GridRect GridOf(const TerminalControl& control) const;
  // The screen row the focused control shows on; -1 when none is in view.
  int FocusedScreenRow() const;
  _win_st* Pad() const { return pad_; }
  int ScrollRow() const { return top_; }
  int ScrollCol() const { return left_; }

 private:
  // A column of a field as the pad holds it: the character (0 in the
  // second column of a wide one), its attributes and colour pair.
  struct FieldCell {
    char32_t ch;
    std::uint64_t attr;
    short pair;
    bool operator==(const FieldCell&) const = default;
  };
  struct Placed {
    TerminalControl* control;
    TerminalEditSlot* slot;  // nullptr for a button
    GridRect grid;
    std::size_t offset = 0;  // a field's first column of text in view
    // A field's colour pair for the box's colours it was found for (the
    // nearest terminal colours cost more than the rest of a field's draw).
    OleColor fore = 0, back = 0;
    short pair = -1;
    // What the pad holds of the field's columns since it was last drawn
    // whole; empty when not known (before the first draw, after a full one).
    std::vector<FieldCell> drawn{};
  };
  // Cells of a pad row drawn since the last copy to the virtual screen.
  struct Touched {
    int row, first, last;  // columns first..last
  };

  void Layout();
  void DrawForm();
  // The field's columns that differ from what the pad holds (all of them,
  // and its brackets, with `whole`).
  void DrawField(Placed& p, bool focused, bool whole);
  void DrawButton(const Placed& p, bool focused);
  void DrawLines();
  void ScrollIntoView(int row, int firstCol, int endCol);
  void CopyPad(bool whole, int cursorRow, int cursorCol, int viewRows, int viewCols);
  bool Free(int row, int col) const;
  short PairFor(int fg, int bg);

  TerminalForm& form_;
  _win_st* pad_ = nullptr;
  int rows_ = 1, cols_ = 1;  // the pad's size
  int top_ = 0, left_ = 0;   // the pad's cell at the view's top left
  int paintedTop_ = -1, paintedLeft_ = -1, paintedViewRows_ = -1, paintedViewCols_ = -1;
  int screenRows_ = -1, screenCols_ = -1;
  std::vector<Placed> placed_;                 // in tab order
  std::vector<std::pair<GridRect, Text>> labels_;
  std::vector<bool> occupied_;                 // rows_ x cols_
  std::map<std::pair<int, int>, short> pairs_;
  std::vector<Touched> touched_;
  std::vector<FieldCell> next_;  // a field's columns being drawn
  Cells cells_;                  // a field's text in cells, while drawn
  const TerminalControl* paintedFocus_ = nullptr;
  Text paintedStatus_;
  Text paintedRecordLine_;
  bool paintedChanged_ = false;
  bool full_ = true;
};

}  // namespace kiv::tui
