# The same functions inside this tree and in an installed Vantrel
# (find_package(Vantrel) includes this file from lib/cmake/Vantrel/): both
# name the runtime's targets Vantrel::vantrel, Vantrel::vantrel_entry and
# Vantrel::vntcompare.
#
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
  target_link_libraries(${name} PRIVATE Vantrel::vantrel_entry Vantrel::vantrel)
endfunction()

# vantrel_add_program_test(NAME <test> PROGRAM <target> REFERENCE <picture.png>
#                          [FRAMES <n>] [REPLAY <recording>] [TOLERANCE <t>])
#
# A ctest entry that runs the program headless for n frames with a fixed clock
# (16.667 ms a frame) and a fixed random seed, saves its last frame and
# compares it with the reference picture: no channel may differ by more than
# t (default 0). With REPLAY the program is fed a recording made with
# VANTREL_RECORD (its input, clock and seed) and runs until the recording
# ends, or for n frames when FRAMES is given too. On a mismatch the new
# picture and a difference image stay in the build's "program-tests/<test>"
# folder (one per test: tests of one program may run at the same time).
# `make update-references` rewrites the references from new runs, on purpose only.
set(VANTREL_PROGRAM_TEST_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/run_program_test.sh)
function(vantrel_add_program_test)
  cmake_parse_arguments(ARG "" "NAME;PROGRAM;FRAMES;REFERENCE;TOLERANCE;REPLAY" "" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_PROGRAM OR NOT ARG_REFERENCE OR (NOT ARG_FRAMES AND NOT ARG_REPLAY))
    message(FATAL_ERROR "vantrel_add_program_test needs NAME, PROGRAM, REFERENCE and FRAMES or REPLAY")
  endif()
  if(NOT ARG_TOLERANCE)
    set(ARG_TOLERANCE 0)
  endif()
  if(NOT ARG_FRAMES)
    set(ARG_FRAMES 0)
  endif()
  set(replay "")
  if(ARG_REPLAY)
    get_filename_component(replay ${ARG_REPLAY} ABSOLUTE)
  endif()
  get_filename_component(reference ${ARG_REFERENCE} ABSOLUTE)
  add_test(NAME ${ARG_NAME}
    COMMAND ${VANTREL_PROGRAM_TEST_SCRIPT} $<TARGET_FILE:${ARG_PROGRAM}> ${ARG_FRAMES} ${reference}
            ${ARG_TOLERANCE} ${CMAKE_BINARY_DIR}/program-tests/${ARG_NAME} $<TARGET_FILE:Vantrel::vntcompare> ${replay})
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS picture)
endfunction()
