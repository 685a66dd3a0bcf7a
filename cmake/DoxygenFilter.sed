# Doxygen's input filter for the headers (cmake/Doxyfile.in).
#
# Plain // comments become Doxygen comments, /// before a declaration and
# ///< after one, with backslashes, underscores and stars kept as plain text.
# Comments that are Doxygen's already (///, //!) are left as they are, and
# so are section lines ("// --- name ---"), which document nothing.
# A header's include of its library's export macros (Export.h) is left out
# (the line left empty): every public header has one, and Doxygen's graph of
# Export.h's includers would be too large to draw.
s/^#include <kivinput\/[a-z\/]*\/Export\.h>$//
/^[ \t]*\/\/ ---/b
/^[ \t]*\/\/ /{
  s/\\/\\\\/g
  s/_/\\_/g
  s/\*/\\*/g
  s/^\([ \t]*\)\/\/ /\1\/\/\/ /
  b
}
/^[ \t]*\/\//b
# Private bases named I... (the interfaces a class implements for its own
# parts, not for its users) are left out of the class pages and diagrams:
# ", private IName" on a line, or a line of its own "private IName," (left
# empty, so that line numbers stay) or "private IName {" (left "{"). The
# class head may then end in a comma before its "{", which Doxygen takes.
s/,[ \t]*private I[A-Za-z0-9_]*//g
s/^[ \t]*private I[A-Za-z0-9_]*[ \t]*,[ \t]*$//
s/^[ \t]*private I[A-Za-z0-9_]*[ \t]*{/{/
s/\([;,{]\)[ \t]*\/\/ \(.*\)$/\1 \/\/\/< \2/
:escape
s/\(\/\/\/< .*[^\\]\)_/\1\\_/
t escape
