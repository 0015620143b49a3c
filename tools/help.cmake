# The help file FORM.HLP.  tools/helpc.cpp compiles the readable page sources
# data/help/pageNN.txt into ${PAYLOAD}/FORMS/FORM.HLP at build time, so the
# installation gets only the compiled file, never the sources (the payload
# copies no data/help).  Included by tools/payload.cmake, which makes the
# help_file target part of the payload; needs nothing but PAYLOAD.

# helpc takes the screen's code page table from the platform layer, so the
# help file shows exactly the characters its sources hold.
get_filename_component(HELPC_TREE ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
add_executable(helpc ${HELPC_TREE}/tools/helpc.cpp ${HELPC_TREE}/platform/cp437.cpp)
target_include_directories(helpc PRIVATE ${HELPC_TREE})
set_target_properties(helpc PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# Page numbers are what the programs open (Alt-H), so the sources go in by
# name order: page00.txt is page 0.  helpc refuses a gap in the numbering.
file(GLOB HELP_PAGES CONFIGURE_DEPENDS ${HELPC_TREE}/data/help/page*.txt)
list(SORT HELP_PAGES)
set(HELP_FILE ${PAYLOAD}/FORMS/FORM.HLP)

add_custom_command(OUTPUT ${HELP_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PAYLOAD}/FORMS
  COMMAND helpc -o ${HELP_FILE} ${HELP_PAGES}
  DEPENDS helpc ${HELP_PAGES}
  COMMENT "Compiling the help pages into FORM.HLP"
  VERBATIM)
add_custom_target(help_file ALL DEPENDS ${HELP_FILE})

# The compiler's own checks (tools/tests/helpc_test.cmake) and the check that the
# help file in the payload holds exactly the pages of data/help.
foreach(kw_case compile errors)
  add_test(NAME tools.helpc.${kw_case}
    COMMAND ${CMAKE_COMMAND} -DHELPC=$<TARGET_FILE:helpc>
            -DWORK=${CMAKE_BINARY_DIR}/tools/helpc_test_${kw_case} -DCASE=${kw_case}
            -P ${HELPC_TREE}/tools/tests/helpc_test.cmake)
  set_tests_properties(tools.helpc.${kw_case} PROPERTIES TIMEOUT 60)
endforeach()
add_test(NAME tools.help_file COMMAND helpc --check ${HELP_FILE} ${HELP_PAGES})
set_tests_properties(tools.help_file PROPERTIES TIMEOUT 60)
