# Installing Vantrel like any Linux library: `cmake --install build [--prefix P]`
# puts the runtime's libraries in lib/, its headers in include/vantrel/ (a
# program still writes #include "vantrel.h"), vntpack, vntcompare and
# vantrel-new in bin/, a CMake package in lib/cmake/Vantrel/ (targets,
# version, vantrel_add_program and vantrel_add_program_test), a pkg-config
# file in lib/pkgconfig/ and the starter project in share/vantrel/starter/.
# `make package` makes the same into a .deb with CPack.
include(CMakePackageConfigHelpers)

set(VANTREL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vantrel)

install(TARGETS vantrel vantrel_entry EXPORT VantrelTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS vntpack vntcompare EXPORT VantrelTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/runtime/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vantrel
  FILES_MATCHING PATTERN "*.h")
install(EXPORT VantrelTargets NAMESPACE Vantrel:: DESTINATION ${VANTREL_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VantrelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VantrelConfig.cmake INSTALL_DESTINATION ${VANTREL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VantrelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VantrelConfig.cmake ${PROJECT_BINARY_DIR}/VantrelConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/VantrelProgram.cmake ${PROJECT_SOURCE_DIR}/cmake/program_stamp.cpp.in
  DESTINATION ${VANTREL_CMAKE_DIR})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/cmake/run_program_test.sh DESTINATION ${VANTREL_CMAKE_DIR})

# pkg-config: relative to where the file lies, so the prefix can move.
if(VANTREL_SANITIZE)
  set(VANTREL_PC_SANITIZE " -fsanitize=address,undefined")
endif()
file(RELATIVE_PATH VANTREL_PC_UP /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/vantrel.pc.in ${PROJECT_BINARY_DIR}/vantrel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vantrel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/vantrel-new DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/tools/starter/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrel/starter)

# The .deb: the same files under /usr, and the Debian packages a game needs to build against them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vantrel developers <vantrel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Runtime for a BASIC-dialect game language (static libraries, headers, tools)")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "g++, cmake, pkg-config, libsdl2-dev, libsdl2-mixer-dev, libgl-dev, libgl1-mesa-dri, libx11-dev, libxext-dev, \
libpng-dev, libjpeg62-turbo-dev | libjpeg-dev, zlib1g-dev, liblzo2-dev, libavformat-dev, libavcodec-dev, \
libswscale-dev, libswresample-dev, libavutil-dev, libssl-dev")
include(CPack)
