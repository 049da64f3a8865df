# Fails unless the opening of README (what comes before its first "## " heading) says the
# content note in NOTE word for word, however its lines are broken.
file(READ ${NOTE} note)
string(STRIP "${note}" note)
file(READ ${README} readme)
string(FIND "${readme}" "\n## " opening_end)
string(SUBSTRING "${readme}" 0 ${opening_end} opening)
string(REGEX REPLACE "[ \t\r\n]+" " " opening "${opening}")
string(FIND "${opening}" "${note}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${README}: its opening does not say the content note of ${NOTE}:\n"
    "  ${note}")
endif()
