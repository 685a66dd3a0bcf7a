# Doxygen's input filter for the headers (cmake/KivInputDocs.cmake): their
# plain // comments become Doxygen comments, /// before a declaration and
# ///< after one, with backslashes, underscores and stars kept as plain text.
/^[ \t]*\/\/ /{
  s/\\/\\\\/g
  s/_/\\_/g
  s/\*/\\*/g
  s/^\([ \t]*\)\/\/ /\1\/\/\/ /
  b
}
s/\([;,{]\)[ \t]*\/\/ \(.*\)$/\1 \/\/\/< \2/
:escape
s/\(\/\/\/< .*[^\\]\)_/\1\\_/
t escape
