#pragma once
// What a terminal sends for a key chord of a script (KeyNames.h): the
// character it types, a control code (Ctrl with a letter, whatever Shift
// says), a key code of the terminal description (arrows, Home, End, Page
// Up/Down, Delete, Insert, their Shift forms where the description has
// them, Shift+Tab, F1 to F12), and ESC before any of them for Alt. A pure
// function, so that a table shows it; the terminal front end's decoder
// (kivinput/tui/TerminalKeys.h) turns the result into what the form gets.
//
// Empty when no terminal can send the chord: Ctrl with an arrow or another
// named key, Ctrl with a digit, a key that types nothing.

#include <vector>

#include <kivinput/tui/TerminalKeys.h>
#include "apps/host/KeyNames.h"

namespace kiv::host {

std::vector<tui::TerminalInput> TerminalSends(const KeyChord& key);

}  // namespace kiv::host
