# GoogleTest for a cross build. The system's GoogleTest libraries are built for the build
# machine, so the target's are built here from the sources Debian's googletest package puts in
# /usr/src/googletest, with the cross compiler. The targets are the ones find_package(GTest)
# gives: GTest::gtest, GTest::gtest_main, GTest::gmock.
set(VELTRANO_GOOGLETEST_SOURCE_DIR /usr/src/googletest
    CACHE PATH "GoogleTest sources built for cross builds")
if(NOT EXISTS "${VELTRANO_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "No GoogleTest sources in ${VELTRANO_GOOGLETEST_SOURCE_DIR} "
                        "(Debian package googletest)")
endif()

block()
    # Its own warnings are its maintainers' business, and nothing of it belongs in an install.
    set(CMAKE_COMPILE_WARNING_AS_ERROR OFF)
    set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
    set(INSTALL_GTEST OFF)
    set(BUILD_GMOCK ON)
    add_subdirectory("${VELTRANO_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest"
                     EXCLUDE_FROM_ALL SYSTEM)
endblock()
