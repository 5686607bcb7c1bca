# The package test makes the Debian package of this build in a scratch folder and checks it
# unpacked there; it needs the programs built and CPack's configuration written.
add_test(NAME DebianPackage
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/package_test.sh ${PROJECT_BINARY_DIR}
                 ${PROJECT_SOURCE_DIR})
set_tests_properties(DebianPackage PROPERTIES TIMEOUT 300)
