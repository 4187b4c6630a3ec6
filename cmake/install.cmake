# Installing the three programs the way Linux programs are installed
# (cmake --install), and a Debian package of them (cpack -G DEB, run in the
# build directory).
include(GNUInstallDirs)

foreach(program quavern mossgate codemill)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
# The shipped product-code database; QUAVERN finds it in share/quavern beside
# its bin directory when its data directory has none of its own.
if(TARGET prodcode_dat)
  install(FILES ${CMAKE_BINARY_DIR}/bin/PRODCODE.DAT DESTINATION ${CMAKE_INSTALL_DATADIR}/quavern)
endif()

set(CPACK_PACKAGE_NAME quavern)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ftn_tools developers")
set(CPACK_PACKAGE_CONTACT "ftn_tools developers <ftn-tools@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "FTN mail packet editor, text-to-packet converter and product-code compiler")
set(CPACK_PACKAGE_DESCRIPTION
    "QUAVERN is a full-screen terminal editor of FidoNet-technology mail packets (*.PKT): \
it shows the packet header and the messages, mends damaged packets, and lets the \
operator view, edit, write, delete and export messages. MOSSGATE turns text files \
into the messages of a new packet; codemill compiles the product-code database \
PRODCODE.DAT that QUAVERN reads.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# The dependencies come from the programs themselves where dpkg-shlibdeps
# (dpkg-dev) can tell them, else from this list.
find_program(FTN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(FTN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1, libstdc++6 (>= 12), libncursesw6, libtinfo6")
endif()
# The programs keep their debug information: QUAVERN's crash report reads
# its source lines from it.
include(CPack)

# Installs into a temporary prefix and runs what was installed.
if(TARGET quavern AND TARGET mossgate AND TARGET codemill)
  add_test(NAME install.TemporaryPrefix
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR}
                   ${CMAKE_SOURCE_DIR}/samples)
  set_tests_properties(install.TemporaryPrefix PROPERTIES RUN_SERIAL TRUE TIMEOUT 120)
endif()
# Builds the Debian package into a temporary directory and looks into it.
if(TARGET quavern AND TARGET mossgate AND TARGET codemill)
  add_test(NAME install.DebianPackage COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/deb_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install.DebianPackage PROPERTIES RUN_SERIAL TRUE TIMEOUT 300)
endif()
