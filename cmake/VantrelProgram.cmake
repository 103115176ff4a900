# vantrel_add_program(<name> <source>... [HOSTID <8 hexadecimal digits>])
#
# Builds a compiled program against the Vantrel runtime. The sources define
# ProgramMain() and, optionally, ApplyProjectSettings() and the ProgramFunctions
# table; the runtime supplies the process entry. Each program also gets a small
# unit compiled with it that stamps its build time and its host id (by default
# the first eight hexadecimal digits of the SHA-1 of the target name), which
# PlatformInfo("COMPILED") and PlatformInfo("HOSTID") answer. Example:
#
#   vantrel_add_program(mygame mygame.cpp)
#
# A cache entry, so that projects that add this one as a subdirectory see it too.
set(VANTREL_PROGRAM_STAMP_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/program_stamp.cpp.in CACHE INTERNAL "")

function(vantrel_add_program name)
  cmake_parse_arguments(PROGRAM "" "HOSTID" "" ${ARGN})
  if(NOT PROGRAM_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vantrel_add_program(${name}) needs at least one source file")
  endif()
  if(PROGRAM_HOSTID)
    if(NOT PROGRAM_HOSTID MATCHES "^[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]$")
      message(FATAL_ERROR "vantrel_add_program(${name}): HOSTID takes 8 hexadecimal digits")
    endif()
    string(TOLOWER "${PROGRAM_HOSTID}" VANTREL_HOSTID)
  else()
    string(SHA1 digest "${name}")
    string(SUBSTRING "${digest}" 0 8 VANTREL_HOSTID)
  endif()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_program_stamp.cpp)
  configure_file(${VANTREL_PROGRAM_STAMP_TEMPLATE} ${stamp} @ONLY)
  add_executable(${name} ${PROGRAM_UNPARSED_ARGUMENTS} ${stamp})
  target_link_libraries(${name} PRIVATE vantrel_entry vantrel)
endfunction()
