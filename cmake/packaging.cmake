# The version header, what `cmake --install` puts in a prefix, and the Debian package that
# `cpack -G DEB` makes of it. Included at the end of the top-level CMakeLists.txt, after
# every target exists.

configure_file(${CMAKE_SOURCE_DIR}/cmake/version.h.in
               ${CMAKE_BINARY_DIR}/generated/base/version.h @ONLY)
target_include_directories(project_options INTERFACE ${CMAKE_BINARY_DIR}/generated)

# Printing goes through the CUPS client library, loaded when a page is printed; without its
# headers the programs are built without it.
include(CheckIncludeFileCXX)
check_include_file_cxx(cups/cups.h PURS_HAVE_CUPS_HEADERS)
if(NOT PURS_HAVE_CUPS_HEADERS)
  message(WARNING "The CUPS headers (Debian package libcups2-dev) are missing: the programs "
                  "are built without printing, and no screen will offer to print.")
endif()

include(GNUInstallDirs)
set(PURS_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pursprep)
install(TARGETS pursprep pursconf pursly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compiler's and the static runtime's version notes (.comment) are of no use in an
# installed program; they go, as Debian's own packages drop them.
install(CODE "
  foreach(program IN ITEMS pursprep pursconf pursly)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")

# The manual pages and the changelog are installed compressed, as Debian keeps them
# (gzip -n: no name or time in the header, so the same source gives the same bytes).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share)
foreach(source IN ITEMS man/pursprep.1 man/pursconf.1 man/pursly.1 man/PURSFILE.5
                        packaging/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_BINARY_DIR}/share/${name}.gz)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${output}
                     DEPENDS ${CMAKE_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND compressed ${output})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
foreach(page IN ITEMS pursprep.1 pursconf.1 pursly.1 PURSFILE.5)
  string(REGEX MATCH "[0-9]$" section ${page})
  install(FILES ${CMAKE_BINARY_DIR}/share/${page}.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
# The user's notes: the README of the installed programs and the envelope rules. The
# developers' notes (docs/ARCHITECTURE.md, PERFORMANCE.md, RELIABILITY.md) stay in the source.
install(FILES ${CMAKE_BINARY_DIR}/share/changelog.gz packaging/copyright docs/ENVELOPES.md
        DESTINATION ${PURS_DOC_DIR})
install(FILES packaging/README.md DESTINATION ${PURS_DOC_DIR})
# What lintian is to leave unsaid of the installed programs, and why (the script says). Only
# into a staging directory (DESTDIR, as cpack installs): a package's file, of no use in a
# prefix such as /usr/local or ~/.local that no package owns.
install(CODE "
  if(NOT \"\$ENV{DESTDIR}\" STREQUAL \"\")
    execute_process(COMMAND \"${CMAKE_COMMAND}\"
      -DBIN_DIR=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
      -DOUTPUT=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/lintian/overrides/pursprep
      -P \"${CMAKE_SOURCE_DIR}/cmake/lintian_overrides.cmake\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# The Debian package: the three programs stripped, Depends worked out by dpkg-shlibdeps from
# what they link (curses, the C library, libcsv), the CUPS client library recommended (it is
# loaded at run time, so nothing links it). libofx is loaded at run time too, when pursly reads
# a bank's OFX statement, and named here: without it the import takes CSV files only.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pursprep)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The pursprep developers")
set(CPACK_PACKAGE_CONTACT "The pursprep developers <pursprep@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libofx7)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libcups2)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "household weekly budget in a full-screen terminal program")
# CPack puts the summary first and indents every line of the rest; an empty line becomes " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "pursprep sets up a household's weekly budget in an 80 by 25 terminal,
driven from the keyboard: bills, loans and spending categories, income
sources, savings and the checking account, all turned into weekly figures.
It works out how far behind each bill is, sets income against expenses
and says when the budget is over.

pursconf prepares a data directory, pursprep builds the budget in its text
file PURSFILE, and pursly is the everyday program that pursprep hands over
to.")
include(CPack)
