# The install and the Debian package as a user meets them: `cmake --install` into a
# scratch DESTDIR and the installed game started elsewhere under Xvfb; `cpack -G DEB`
# and the package's contents. Skipped with status 77 where the tools are missing.
add_test(NAME install_xvfb
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR})
set_tests_properties(install_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
add_test(NAME package_deb
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package_test.sh ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(package_deb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
