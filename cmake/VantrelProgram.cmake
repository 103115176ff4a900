# vantrel_add_program(<name> <source>...)
#
# Builds a compiled program against the Vantrel runtime. The sources define
# ProgramMain() and, optionally, ApplyProjectSettings() and the ProgramFunctions
# table; the runtime supplies the process entry. Example:
#
#   vantrel_add_program(mygame mygame.cpp)
#
function(vantrel_add_program name)
  if(ARGC LESS 2)
    message(FATAL_ERROR "vantrel_add_program(${name}) needs at least one source file")
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vantrel_entry vantrel)
endfunction()
