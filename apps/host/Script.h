#pragma once
// The scripted host's command language: one command a line, run against a
// ScriptedForm, with one transcript line for every observable effect.
//
// Commands (words without regard to letter case; TEXT one word or a quoted
// string; VALUE a literal of ValueLiterals.h). `help` lists them and
// `help COMMAND` shows one: each command is registered in Script.cpp with
// its syntax, as it stands at the start of its line here, and a one-line
// summary (a test checks that every syntax `help` shows stands here).
//   help [COMMAND]               the commands, or one command's syntax
//   locale NAME                  regional settings (es-ES, en-US, de-DE, ...)
//   messages LANG                the language of the fields' messages: es
//                                (Spanish, the default), en, fr, de or pt
//   today YYYY-MM-DD             the date the controls take as today
//   caption TEXT                 the form's caption
//   add kivinput NAME [tag TEXT] a KivInput at the end of the tab order; it
//                                runs its creation defaults; NAME is ASCII
//                                letters, digits and "_", starting with a
//                                letter, at most 40 characters
//   add button NAME [tag TEXT]   a command button
//   set NAME.PROP = VALUE        put by name through the dispatch binding
//   set NAME = VALUE             put of the default member (Text)
//   setref NAME.Font = font "FACE" SIZE [bold] [italic]   (or = Nothing)
//   get NAME.PROP | get NAME     writes "get NAME.PROP = KIND VALUE"
//   call NAME.METHOD
//   focus NAME                   the focus to a control
//   tab [back]                   the focus to the next (back: the previous)
//                                control in tab order
//   key [Ctrl+][Alt+][Shift+]KEY one key into the focused control (KeyNames.h:
//                                Enter, Tab, Delete, arrows, F1-F12, A-Z, 0-9...)
//   type "TEXT"                  one KeyDown, KeyPress, KeyUp per character
//   select NAME ANCHOR CARET     the field's selection, from its fixed end to
//                                the caret (0-based positions)
//   clipboard "TEXT"             puts TEXT on the host's clipboard, which the
//                                fields' Ctrl+C, Ctrl+X and Ctrl+V use
//   get clipboard                writes "get clipboard = String "TEXT""
//   value NAME                   writes "value NAME = KIND VALUE": the entry
//                                as a typed value (Empty when it is none)
//   acceptable NAME              writes "acceptable NAME = True|False": whether
//                                the entry would pass the check now
//   design on|off                design time for every field: keys go to the
//                                host unfiltered and no entry is checked
//   deliver toolkit|host         how focus, tab, key and type reach the form:
//                                as a toolkit's events (focus is a click that
//                                has already moved the toolkit's focus; a
//                                failure inside is reported, not an error) or,
//                                at first, as calls of a host program
//   idle                         the toolkit is idle: queued keys are handled
// A failure reported through the form's failure-report service (an event no
// caller could receive) writes "failure N DESCRIPTION" when its command ends.
//   on NAME.EVENT set ARG = VALUE   a host handler assigning a by-reference
//                                argument after the event line is written
//   msgbox answer N              what following message boxes answer
//   typeinfo [events|enums]      the control's interface, its events or its
//                                enumerations as a table
//   idl                          the type library as IDL text
//   echo TEXT                    writes TEXT (for comments in transcripts)
//   save FILE                    writes the form to a form file
//   load FILE                    replaces the form with the one in the file
//   page open|set|check|apply|show ...   the property page (HostPage.h)
//   db FILE|postgresql://...     opens the store of the form's records, by
//                                its loaded file's record section
//   press NAME                   clicks a button (the focus goes to it first);
//                                the record's submit button submits the form
//   record first|previous|next|last|new [yes|no]   shows a stored record,
//                                or a new one; yes answers the question
//                                before an entry not stored is dropped (no
//                                when not given: the entry stays)
//   delete yes|no                deletes the shown record, the question
//                                answered as given (RecordCommands.h has the
//                                transcript lines of these four)
// FILE (one word or a quoted string) is taken from the working folder when
// it is relative. `save` writes no line. `load` builds the whole new form
// first, writing what its fields do as they read their settings (the "Text"
// and "Font" notifications, Change events); the controls keep their names
// and their host handlers, the message box answer stays, the caption is the
// file's, and an open page closes. A form that names its locale sets the
// regional settings to it, unless the script has chosen them with `locale`;
// `save` writes the locale and the record of the loaded form back (and,
// while a store is open, each field's entry as the file held it:
// RecordCommands.h). A file that cannot be read or a value a
// field refuses is an error line naming the file, the control and the
// property: the old form stays as it was and the script goes on, as after
// any other member's failure. A loaded file may hold several controls of one
// name (a control array): commands reach the first of them.
// Blank lines and lines starting with "#" are skipped. A button takes
// set/get of Tag and Enabled.
//
// A command whose member fails writes "error N DESCRIPTION" and the script
// goes on. A malformed line, an unknown command, control, property, event or
// argument is a ScriptError: a script stops there with a message naming the
// line (or, run to keep going, reports it and goes on); an interactive
// session reports it and goes on.
//
// Adding a command. Register a handler for the command's first word before
// running, with its syntax and summary for `help`; the handler receives the
// host and the rest of the line:
//
//   host.Register("export", [](ScriptHost& h, const CommandLine& line) {
//     if (line.tokens.size() != 1) throw ScriptError("export needs one FILE");
//     ExportForm(h.Form(), line.tokens[0].text);  // throw PlatformError on failure
//   }, "export FILE", "writes the form in the export format");
//
// A handler writes its own transcript lines through h.Out(), throws
// ScriptError for a malformed line and PlatformError for a failure (which
// becomes the "error N DESCRIPTION" line).

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <kivinput/platform/container/TextClipboard.h>
#include <kivinput/platform/oleaut/Clock.h>
#include <kivinput/platform/oleaut/Platform.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include "apps/host/HostFront.h"
#include "apps/host/ScriptedForm.h"

namespace kiv::host {

class HostPage;

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Token {
  enum Kind { Word, Quoted, Equals };
  Kind kind = Word;
  std::string text;  // a quoted string without its quotes, doubled quotes undone
};

// Splits a line: quoted strings, #...# date literals and "=" are tokens of
// their own, everything else is separated by blanks. An unterminated quote
// or date is a ScriptError.
std::vector<Token> Tokenize(std::string_view line);

struct CommandLine {
  int number = 0;          // 1-based line number
  std::string keyword;     // the first word, in lower case
  std::string_view rest;   // the text after it, blanks trimmed
  std::vector<Token> tokens;  // the tokens of `rest`
};

class ScriptHost {
 public:
  using Command = std::function<void(ScriptHost&, const CommandLine&)>;

  explicit ScriptHost(std::ostream& out);
  ~ScriptHost();
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  // Adds (or replaces) the command named by its first word. `syntax` (one
  // or more lines, each a form of the command) and the one-line `summary`
  // are what `help` shows; a replacement given neither keeps the old ones.
  void Register(std::string keyword, Command handler, std::string syntax = {}, std::string summary = {});

  // What `help` writes: for no keyword one line for each command, its
  // keyword and summary, in alphabetical order; for a keyword the command's
  // syntax lines and its summary. ScriptError for an unknown command.
  std::vector<std::string> Help(std::string_view keyword = {}) const;
  // The commands' keywords, in alphabetical order.
  std::vector<std::string> Keywords() const;
  // The handler registered for a keyword (in any letter case); empty when
  // there is none. A replacement can wrap the handler it replaces.
  Command Handler(std::string_view keyword) const;

  // The longest line a script may have: a longer one is a bad line (read to
  // its end without being held whole).
  static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

  // Runs every line of `in`. A script stops at its first ScriptError, writes
  // "LABEL, line N: MESSAGE" to `err` (control characters escaped) and
  // returns 2; with `keepGoing` it writes each such message, goes on, and
  // returns 2 at the end. An interactive session writes the message and
  // goes on. Returns 0 otherwise. A line longer than kMaxLineBytes is such a
  // bad line.
  int Run(std::istream& in, std::string_view label, std::ostream& err, bool interactive = false,
          bool keepGoing = false);
  // One line; ScriptError for a bad one. A member's failure is written as an
  // error line, not thrown.
  void RunLine(std::string_view line, int number = 0);

  ScriptedForm& Form() { return *form_; }
  // The front end the commands drive: the headless ScriptedForm above unless
  // UseFront gave another (set before the first command).
  HostFront& Front() { return *front_; }
  void UseFront(std::unique_ptr<HostFront> front) { front_ = std::move(front); }
  // What `save` does to the form's document before writing it (HostFront.h):
  // the record commands set it; empty, the document as the front captured it.
  const DocumentRule& SaveRule() const { return saveRule_; }
  void SetSaveRule(DocumentRule rule) { saveRule_ = std::move(rule); }
  // Puts `form` in place of the current one, which is released with its
  // bindings; an open page closes first.
  void ReplaceForm(std::unique_ptr<ScriptedForm> form);

  // The open property page, or nullptr; NewPage opens it afresh.
  HostPage* Page() { return page_.get(); }
  HostPage& NewPage();
  void ClosePage();

  Transcript& Out() { return out_; }
  // The headless form's clipboard: what `clipboard` puts and the fields copy,
  // cut and paste through on the headless front end (Front().Clipboard()).
  TextClipboard& Clipboard() { return clipboard_; }
  // Whether focus, tab, key and type are delivered as a toolkit's events.
  bool ToolkitDelivery() const { return toolkitDelivery_; }
  void SetToolkitDelivery(bool toolkit) { toolkitDelivery_ = toolkit; }
  const Platform& PlatformServices() const { return platform_; }
  FixedLocaleProvider& Locale() { return locale_; }
  // Whether a `locale` command has run: a loaded form's own locale then
  // changes nothing.
  bool ScriptChoseLocale() const { return scriptChoseLocale_; }
  void SetScriptChoseLocale() { scriptChoseLocale_ = true; }
  FixedClock& Clock() { return clock_; }
  // The language of the fields' messages, at their next message; nullptr
  // (the default) for the Spanish originals.
  void SetMessages(const IMessageCatalogue* catalogue) { platform_.messages = catalogue; }

  // Writes the failures the form has recorded since the last command (each
  // command ends with it; a front end whose input arrives after its command
  // returned calls it when that input has been handled).
  void WriteFailures();

 private:

  Transcript out_;
  FixedLocaleProvider locale_;
  bool scriptChoseLocale_ = false;
  FixedClock clock_;
  Platform platform_;
  TextClipboard clipboard_;
  bool toolkitDelivery_ = false;
  std::unique_ptr<ScriptedForm> form_;
  std::unique_ptr<HostFront> front_;
  DocumentRule saveRule_;
  std::unique_ptr<HostPage> page_;  // after the form: closed before its fields go
  struct Entry {
    Command handler;
    std::string syntax;
    std::string summary;
  };
  std::map<std::string, Entry> commands_;
};

}  // namespace kiv::host
