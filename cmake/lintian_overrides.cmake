# Run when the programs are installed (cmake/packaging.cmake): writes what lintian is to
# leave unsaid of them, and why, to OUTPUT, looking at the programs installed in BIN_DIR.
# Some of what lintian notes depends on the compiler's choices in a build (-O2 or -O3, say),
# so each override is written only when the programs show the thing it explains; an override
# of something that is not there would be a note of its own.

# purs_override(PROGRAMS... REGEX text [ABSENT] TAG tag [WORD word] WHY text): when a
# program's strings (as lintian reads them, runs of four or more printable characters)
# match the regular expression (or, with ABSENT, none matches), the override of the tag for
# that program, the reason before it.
set(text "")
function(purs_override)
  cmake_parse_arguments(arg "ABSENT" "REGEX;TAG;WORD;WHY" "PROGRAMS" ${ARGN})
  foreach(program IN LISTS arg_PROGRAMS)
    file(STRINGS "${BIN_DIR}/${program}" found LENGTH_MINIMUM 4 REGEX "${arg_REGEX}")
    if((found AND NOT arg_ABSENT) OR (NOT found AND arg_ABSENT))
      set(word "")
      if(arg_WORD)
        set(word " ${arg_WORD}")
      endif()
      string(APPEND text "# ${arg_WHY}\npursprep: ${arg_TAG}${word} [usr/bin/${program}]\n")
    endif()
  endforeach()
  set(text "${text}" PARENT_SCOPE)
endfunction()

purs_override(PROGRAMS pursprep REGEX "(^|[^A-Za-z])ment([^A-Za-z]|$)"
  TAG spelling-error-in-binary WORD "ment meant"
  WHY "The end of \"pay-ment\", broken across two lines of pursprep's help on payments in arrears: the help screens keep their wording, hyphenation included.")
foreach(piece IN ITEMS "mor more" "proces process")
  string(REPLACE " " ";" words "${piece}")
  list(GET words 0 word)
  purs_override(PROGRAMS pursprep pursconf pursly REGEX "(^|[^A-Za-z])${word}([^A-Za-z]|$)"
    TAG spelling-error-in-binary WORD "${piece}"
    WHY "No word of the program: the compiler builds short texts (\" more\", \" (process \") with instructions that hold them in four- and eight-byte pieces, and lintian reads such a piece out of the code.")
endforeach()
purs_override(PROGRAMS pursprep pursconf pursly REGEX "^__[a-z0-9_]+_chk$" ABSENT
  TAG hardening-no-fortify-functions
  WHY "Built with -D_FORTIFY_SOURCE=2 like the others, but none of its calls needs a checked function: each call the compiler could check it proved safe as compiled.")

file(WRITE "${OUTPUT}" "${text}")
