# The version header, the installed files and the Debian package (CPack).
# Included at the end of the top-level CMakeLists.txt, after every target exists.

configure_file(${CMAKE_SOURCE_DIR}/cmake/version.h.in
               ${CMAKE_BINARY_DIR}/generated/base/version.h @ONLY)
target_include_directories(project_options INTERFACE ${CMAKE_BINARY_DIR}/generated)

include(GNUInstallDirs)
install(TARGETS pursprep pursconf pursly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
