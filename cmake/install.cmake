# Installing the three programs the way Linux programs are installed
# (cmake --install), and a Debian package of them (cpack -G DEB, run in the
# build directory).
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(FTN_PACKAGE_CONTACT "ftn_tools developers <ftn-tools@example.org>"
    CACHE STRING "Maintainer of the Debian package: name <address>")
set(ftn_docdir ${CMAKE_INSTALL_DATADIR}/doc/quavern)

# Manual pages and the changelog are installed compressed, as Debian's tools
# expect; gzip -n stores no name and no time, so two builds give the same bytes.
find_program(FTN_GZIP gzip REQUIRED)
set(ftn_docs_dir ${CMAKE_BINARY_DIR}/docs)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/changelog.in ${ftn_docs_dir}/changelog @ONLY)
set(ftn_compressed)
foreach(doc man/quavern.1 man/mossgate.1 man/codemill.1 changelog)
  get_filename_component(name ${doc} NAME)
  if(doc STREQUAL "changelog")
    set(source ${ftn_docs_dir}/changelog)
  else()
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${doc})
  endif()
  add_custom_command(
    OUTPUT ${ftn_docs_dir}/${name}.gz
    COMMAND ${FTN_GZIP} -9n -c ${source} > ${ftn_docs_dir}/${name}.gz
    DEPENDS ${source}
    VERBATIM)
  list(APPEND ftn_compressed ${ftn_docs_dir}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${ftn_compressed})

foreach(program quavern mossgate codemill)
  install(PROGRAMS $<TARGET_FILE:${program}> DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${ftn_docs_dir}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # One script completes all three; bash-completion loads it by the program's name.
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/completion/ftn_tools.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()
# The shipped product-code database; QUAVERN finds it in share/quavern beside
# its bin directory when its data directory has none of its own.
install(FILES ${CMAKE_BINARY_DIR}/bin/PRODCODE.DAT DESTINATION ${CMAKE_INSTALL_DATADIR}/quavern)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/copyright ${ftn_docs_dir}/changelog.gz
        DESTINATION ${ftn_docdir})

# Stripping (cmake --install --strip, and the package) is done as Debian's
# tools do it: no symbol table, no .comment and .note sections. QUAVERN keeps
# its line tables, which are small: its crash report names the source line of
# a fault from them. (A QUAVERN stripped of them too finds them in a debug
# file named by its build ID under lib/debug, as Debian's -dbgsym packages
# lay them out.)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program quavern mossgate codemill)
      set(keep)
      if(program STREQUAL \"quavern\")
        set(keep --keep-section=.debug_line --keep-section=.debug_line_str)
      endif()
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --strip-all \${keep} --remove-section=.comment
                              --remove-section=.note \${file} RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR \"could not strip \${file}\")
      endif()
    endforeach()
  endif()")

set(CPACK_PACKAGE_NAME quavern)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ftn_tools developers")
set(CPACK_PACKAGE_CONTACT ${FTN_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "FTN mail packet editor, text-to-packet converter and product-code compiler")
# Wrapped as Debian wants it: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "QUAVERN is a full-screen terminal editor of FidoNet-technology mail packets
(*.PKT): it shows the packet header and the messages, mends damaged packets,
and lets the operator view, edit, write, delete and export messages.
MOSSGATE turns text files into the messages of a new packet; codemill
compiles the product-code database PRODCODE.DAT that QUAVERN reads.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# The dependencies come from the programs themselves where dpkg-shlibdeps
# (dpkg-dev) can tell them, else from this list.
find_program(FTN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(FTN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6 (>= 2.34), libgcc-s1, libstdc++6 (>= 12), libncursesw6, libtinfo6")
endif()
include(CPack)

if(BUILD_TESTING)
  # Installs into a temporary prefix and runs what was installed.
  add_test(NAME install.TemporaryPrefix
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR}
                   ${CMAKE_SOURCE_DIR}/samples)
  set_tests_properties(install.TemporaryPrefix PROPERTIES RUN_SERIAL TRUE TIMEOUT 120)
  # Builds the Debian package into a temporary directory, looks into it and
  # lets lintian judge it.
  add_test(NAME install.DebianPackage COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/deb_test.sh
                                              ${CMAKE_BINARY_DIR})
  set_tests_properties(install.DebianPackage PROPERTIES RUN_SERIAL TRUE TIMEOUT 300)
  # The manual pages as man shows them, and the bash completion as bash runs it.
  add_test(NAME install.ManualPages COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/man_test.sh
                                            ${CMAKE_CURRENT_SOURCE_DIR}/man)
  set_tests_properties(install.ManualPages PROPERTIES SKIP_RETURN_CODE 77)
  add_test(NAME install.BashCompletion
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/completion_test.sh
                   ${CMAKE_CURRENT_SOURCE_DIR}/completion/ftn_tools.bash)
endif()
